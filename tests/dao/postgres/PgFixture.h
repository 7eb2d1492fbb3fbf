#pragma once
// The sample database in a schema of the test's own on the test run's server, and the
// engine's statements on it.
#include <memory>
#include <string>
#include <vector>

#include "PgTestServer.h"
#include "dao/DatabaseEngine.h"
#include "vcl/SysUtils.h"

namespace pgtest {

struct TPgSample {
  explicit TPgSample(const sampledb::TOptions& options = {}, bool sample = true) {
    vcl::FormatSettings().DecimalSeparator = '.';
    if (sample) BuildSample(schema, options);
    conn = Connect(schema.ConnectionString());
  }
  std::unique_ptr<dao::engine::TEngineStatement> Prepare(
      const std::string& sql, const std::vector<db::TFieldType>& types = {}) {
    dao::engine::TConnectionSchema s(*conn);
    return conn->Prepare(dao::jet::ParseStatement(sql, s, conn->Dialect()), types);
  }
  // Runs the statement with the values and gives column 0 of every row as text.
  std::vector<std::string> Column0(dao::engine::TEngineStatement& stmt,
                                   const std::vector<vcl::Variant>& values = {}) {
    stmt.ClearBindings();
    for (std::size_t i = 0; i < values.size(); ++i)
      stmt.Bind(static_cast<int>(i) + 1, values[i], db::TFieldType::ftUnknown);
    stmt.Start(true);
    std::vector<std::string> out;
    while (stmt.Step()) out.push_back(stmt.Text(0, stmt.Columns()[0].DataType));
    stmt.Stop();
    return out;
  }
  // A number from a statement of the owner's own (about the server, not the data).
  std::int64_t Count(const std::string& sql) {
    auto other = Connect(schema.ConnectionString());
    dao::engine::TConnectionSchema s(*other);
    auto stmt = other->Prepare(dao::jet::ParseStatement(sql, s, other->Dialect()), {});
    stmt->Start(true);
    const std::int64_t n = stmt->Step() ? stmt->Value(0, db::TFieldType::ftLargeint).ToInt64() : -1;
    stmt->Stop();
    return n;
  }
  TTempSchema schema;
  std::unique_ptr<dao::engine::TEngineConnection> conn;
};

}  // namespace pgtest
