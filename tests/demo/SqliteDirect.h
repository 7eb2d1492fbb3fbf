#pragma once
// Reads a SQLite file straight through SQLite, past every layer the demo uses, so that the
// tests can hold the window's results against what the database itself says.
#include <string>
#include <vector>

namespace demo::test {

// Every row of the query, each column as SQLite's text of it ("" for NULL).
std::vector<std::vector<std::string>> SqliteRows(const std::string& DbPath, const std::string& Sql);
// The first column of every row, read as numbers (NULLs left out).
std::vector<double> SqliteNumbers(const std::string& DbPath, const std::string& Sql);

}  // namespace demo::test
