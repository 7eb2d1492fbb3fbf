#pragma once
// The sample database of the demonstration program: a table of parts and a table of
// vendors, made with the same code for the demo, the tests and the benchmarks.
#include <cstdint>
#include <string>

namespace sampledb {

struct TOptions {
  int Parts = 300;
  int Vendors = 40;
  std::uint64_t Seed = 20010315;  // the same seed gives the same file
};

inline TOptions NormalOptions() {
  return {};
}
// A million parts and a hundred thousand vendors, for measuring.
inline TOptions LargeOptions() {
  return {1000000, 100000, 20010315};
}

// Writes the database to DatabaseName: a SQLite file (whatever its extension), replacing a
// file that is there only once the new one is complete, or a PostgreSQL server's connection
// string, into the first schema of its search path, replacing the two tables there only
// once the new ones are complete. One description of the data fills either:
//   parts   (PartNo FLOAT, Description TEXT(30), VendorNo FLOAT, FieldDate DATETIME,
//            FieldTrueBool BOOLEAN)
//   vendors (VendorNo FLOAT NOT NULL, VendorName TEXT(40))
// Text columns compare without regard to case. Every nullable column holds a few NULLs.
// The file is in write-ahead-log mode.
// Indexes: vendors.VendorNo (unique), parts.PartNo, parts.VendorNo, parts.Description (in
// its case-insensitive order) and parts.FieldDate.
void Build(const std::string& DatabaseName, const TOptions& Options = NormalOptions());

// The pieces the builder draws from, for tests that need to know the data.
std::string VendorName(int Index);  // Index 0 .. Vendors-1; names are unique
double VendorNo(int Index);         // Index + 1

}  // namespace sampledb
