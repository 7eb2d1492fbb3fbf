#include "dao/postgres/PgWait.h"

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <thread>

#include "dao/RunStops.h"
#include "vcl/Busy.h"

namespace dao::postgres {

namespace {

using Clock = std::chrono::steady_clock;

// How long a wait goes on before the windows are painted and Escape is looked for, and
// how often again after that.
constexpr int kPollMs = 50;
// The client's deadline comes this long after the server's own limit would have ended the
// statement with its answer.
constexpr auto kGrace = std::chrono::seconds(2);
// How long the answer to a cancel request is waited for before the session is given up.
constexpr auto kCancelWait = std::chrono::seconds(2);

// The cancel request goes on a connection of its own, which libpq makes and waits for
// without a limit: it runs on a thread of its own, so that the wait here goes on painting
// and ends at its own deadline whatever the network does.
void SendCancel(PGconn* conn) {
  PGcancel* cancel = PQgetCancel(conn);
  if (cancel == nullptr) return;
  std::thread([cancel] {
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
  }).detach();
}

}  // namespace

bool AnswerBy(PGconn* conn, Clock::time_point deadline) {
  for (;;) {
    const int unsent = PQflush(conn);  // 0: all sent, 1: more to send, -1: failed
    if (unsent < 0) return true;       // PQgetResult says why
    if (unsent == 0 && !PQisBusy(conn)) return true;
    const int socket = PQsocket(conn);
    if (socket < 0) return true;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    // Rounded up: a wait of less than a millisecond is no busy loop.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    pollfd watch{socket, static_cast<short>(POLLIN | (unsent > 0 ? POLLOUT : 0)), 0};
    if (poll(&watch, 1, static_cast<int>(left.count())) > 0 &&
        (watch.revents & (POLLIN | POLLERR | POLLHUP)) != 0 && PQconsumeInput(conn) == 0)
      return true;  // the session broke off: PQgetResult says so
  }
}

std::string TPgWait::TakeStopReason() {
  std::string reason = std::move(reason_);
  Forget();
  return reason;
}

void TPgWait::Forget() {
  reason_.clear();
  answer_ = nullptr;
  givenUp_ = nullptr;
}

bool TPgWait::Explains(const PGresult* result, const PGconn* conn) const {
  if (reason_.empty()) return false;
  return (givenUp_ != nullptr && conn == givenUp_) || (result != nullptr && result == answer_);
}

PGresult* TPgWait::Next(PGconn* conn) {
  Wait(conn);
  PGresult* r = PQgetResult(conn);
  // A cancel request that came too late is dropped by the server: only a failure after it
  // is its answer.
  if (r != nullptr && !reason_.empty() && answer_ == nullptr && givenUp_ == nullptr &&
      PQresultStatus(r) == PGRES_FATAL_ERROR)
    answer_ = r;
  return r;
}

void TPgWait::Wait(PGconn* conn) {
  const Clock::time_point start = Clock::now();
  const bool limited = limit_ > 0;
  const Clock::time_point deadline =
      limited
          ? start +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit_)) +
                kGrace
          : Clock::time_point::max();
  std::unique_ptr<vcl::TBusyState> busy;
  bool cancelled = false;
  Clock::time_point cancelledAt;
  for (;;) {
    const int unsent = PQflush(conn);  // 0: all sent, 1: more to send, -1: failed
    if (unsent < 0) return;            // PQgetResult says why
    if (unsent == 0 && !PQisBusy(conn)) return;
    const int socket = PQsocket(conn);
    if (socket < 0) return;
    pollfd watch{socket, static_cast<short>(POLLIN | (unsent > 0 ? POLLOUT : 0)), 0};
    if (poll(&watch, 1, kPollMs) > 0 && (watch.revents & (POLLIN | POLLERR | POLLHUP)) != 0 &&
        PQconsumeInput(conn) == 0)
      return;  // the session broke off: PQgetResult says so
    const Clock::time_point now = Clock::now();
    if (now - start >= std::chrono::milliseconds(kPollMs)) {
      if (!busy) busy = std::make_unique<vcl::TBusyState>();
      const bool escape = busy->CancelRequested();
      if (!cancelled && escape) {
        Stop(conn, stops::Cancelled());
        cancelled = true;
        cancelledAt = Clock::now();
      }
    }
    if (!cancelled && now >= deadline) {
      Stop(conn, stops::TimedOut(limit_));
      cancelled = true;
      cancelledAt = now;
    }
    if (cancelled && Clock::now() - cancelledAt >= kCancelWait) {
      GiveUp(conn);
      return;
    }
  }
}

void TPgWait::Stop(PGconn* conn, std::string reason) {
  Forget();
  reason_ = std::move(reason);
  SendCancel(conn);
}

void TPgWait::GiveUp(PGconn* conn) {
  reason_ = stops::SessionGivenUp(reason_);
  givenUp_ = conn;
  // The socket is shut, not closed: libpq reads its end, marks the session gone and closes
  // it itself; its results then come at once, as failures.
  shutdown(PQsocket(conn), SHUT_RDWR);
  PQconsumeInput(conn);
}

}  // namespace dao::postgres
