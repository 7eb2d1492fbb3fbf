#pragma once
// Reads a PostgreSQL server straight through libpq, past every layer the demo uses, so that
// the tests can hold the window's results against what the server itself says.
#include <string>
#include <vector>

namespace demo::test {

// The first column of every row of the query, read as numbers (NULLs left out).
std::vector<double> PgNumbers(const std::string& Connection, const std::string& Sql);
// The first column of the first row, as the server's text of it ("" for NULL or no row).
std::string PgText(const std::string& Connection, const std::string& Sql);

}  // namespace demo::test
