#pragma once
// How the client waits for a server's answer: never for ever. A server that stops
// answering (its process stopped, a network that drops packets) cannot fire its own
// statement_timeout, and libpq's blocking calls would wait for it as long as it takes.
// Every answer on a session is therefore waited for here, on the socket, with the client's
// own deadline and the busy state the file engine's steps have (vcl/Busy.h): a wait that
// goes on for 50 ms keeps the windows painting, and Escape, or the query time limit run
// past, sends the server a cancel request; a server that does not answer that either has
// its session given up (libpq then sees it closed, and the next statement opens a new one).
#include <libpq-fe.h>

#include <chrono>
#include <string>

namespace dao::postgres {

// A short wait of its own (a list of suggestions, which must never hold the editor): until
// Conn's next result can be taken without blocking (what is queued sent, its answer come,
// or the session broken off), or until Deadline. No busy state, no Escape, no cancel
// request: false when Deadline came first, and the answer is still to be read.
bool AnswerBy(PGconn* Conn, std::chrono::steady_clock::time_point Deadline);

class TPgWait {
 public:
  // The query time limit in seconds (0: none). The server's statement_timeout is the same
  // limit, and ends a statement there first with its own answer; the client's deadline is
  // kept a little later, for a server that cannot answer.
  void SetLimit(double Seconds) { limit_ = Seconds; }
  // The next result of Conn, as PQgetResult gives it, once it can be taken without
  // blocking: after what is queued was sent and the answer came, or the wait was stopped.
  PGresult* Next(PGconn* Conn);
  // Whether a failure is the stop's doing: the server's answer to the cancel request
  // (the first failed result after it), or any failure of a session given up.
  bool Explains(const PGresult* Result, const PGconn* Conn) const;
  // Why the wait was stopped, in the words for the person (Escape, the time limit, the
  // session given up); the stop is forgotten then.
  std::string TakeStopReason();
  void Forget();

 private:
  void Wait(PGconn* Conn);
  void Stop(PGconn* Conn, std::string Reason);
  void GiveUp(PGconn* Conn);

  double limit_ = 0;
  std::string reason_;                // empty: no wait was stopped
  const PGresult* answer_ = nullptr;  // the server's answer to the cancel request
  const PGconn* givenUp_ = nullptr;   // the session given up
};

}  // namespace dao::postgres
