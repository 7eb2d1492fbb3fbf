#pragma once
// The PostgreSQL engine, reached through libpq; this header names nothing of libpq.
#include <memory>

#include <string>

#include "dao/DatabaseBuilder.h"
#include "dao/DatabaseEngine.h"

#include <Quaerix/DaoExport.h>

namespace dao::postgres {

// Rows are fetched from a cursor this many at a time at first: the grid reads 64 rows at
// a time, so one batch fills one screen's read. A reader that goes on past it (a lookup
// list, a grid scrolled down) gets batches twice as large each time, up to
// kFetchBatchMost, and each next batch is asked for as soon as the one before arrives, so
// that the server fetches it while the client reads: a long result costs tens of round
// trips, not thousands, and the server's and the client's work overlap.
inline constexpr int kFetchBatch = 64;
inline constexpr int kFetchBatchMost = 2048;

// Connects to the server Settings.DatabaseName names (a URI or libpq's keywords), with
// UserName and Password when given. A server that cannot be reached within
// ConnectTimeoutS, a refused log-in or a malformed string gives EDatabaseError naming the
// server (never the password) and the server's reason.
QUAERIX_DAO_EXPORT std::unique_ptr<engine::TEngineConnection> Connect(
    const engine::TConnectSettings& Settings);

// The database builder's writer for a server: one transaction, rows sent with COPY.
QUAERIX_DAO_EXPORT std::unique_ptr<TBuildTarget> NewBuildTarget(const std::string& DatabaseName);

}  // namespace dao::postgres
