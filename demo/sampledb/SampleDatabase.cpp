/*
 * Fills a database with invented vendors and parts through dao::TDatabaseBuilder. Build creates
 * both tables, writes the vendors, then the parts, adds the indexes and commits last. Vendor names
 * and numbers are computed from the row index alone, while descriptions, dates, vendor links and
 * flags of parts come from one TRandom seeded from the options. The parts loop therefore depends
 * on the order of its draws: adding or removing one changes the rows after it. NULLs are placed by
 * remainders of the row index, not by chance.
 */
#include "SampleDatabase.h"

#include <array>
#include <string_view>

#include "dao/DatabaseBuilder.h"
#include "vcl/SysUtils.h"

namespace sampledb {

namespace {

using db::TFieldType;
using vcl::Variant;

// SplitMix64: small, fast and the same everywhere, unlike the standard distributions.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : state_(seed) {}
  // The state moves on by a fixed odd step and wraps at 64 bits, so it passes through all 2^64
  // values before repeating. The shifts and multiplications only scramble the copy that is
  // returned.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be positive, since 0 would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};

// The sizes are written out, so a shorter list would compile and leave empty strings at the end.
// Reordering entries changes the generated names.
constexpr std::array<std::string_view, 24> kFirst = {
    "Acme",    "Bellini", "Columbus", "Delta",    "Eagle",    "Fiore",   "Galileo",   "Horizon",
    "Iris",    "Jupiter", "Keystone", "Lombardi", "Meridian", "Nova",    "Orion",     "Pioneer",
    "Quantum", "Riviera", "Summit",   "Toscana",  "Union",    "Vesuvio", "Westfield", "Zenith"};
constexpr std::array<std::string_view, 10> kSecond = {
    "Supply", "Trading",  "Industries", "Components", "Marine",
    "Tools",  "Electric", "Hardware",   "Imports",    "Mechanics"};
constexpr std::array<std::string_view, 5> kSuffix = {"S.p.A.", "Ltd", "& Co.", "Inc.", "S.r.l."};

constexpr std::array<std::string_view, 20> kItems = {
    "Bolt",   "Nut",    "Washer", "Bearing", "Gasket",  "Valve", "Pump",
    "Filter", "Spring", "Gear",   "Shaft",   "Bracket", "Hose",  "Clamp",
    "Fuse",   "Relay",  "Switch", "Sensor",  "Cable",   "Pulley"};
constexpr std::array<std::string_view, 12> kKinds = {"Hex",    "Steel",    "Brass",       "Nylon",
                                                     "Copper", "Heavy",    "Mini",        "Double",
                                                     "Sealed", "Flexible", "Guarnizione", "Sfera"};
// A few descriptions hold characters that are wildcards elsewhere, and letters beyond ASCII.
constexpr std::array<std::string_view, 6> kOdd = {"Valve 50% flow",   "Cable_2m",
                                                  "Filtro aria Ø 40", "Perno d'acciaio",
                                                  "VITE TESTA PIANA", "molla a spirale"};

std::string Description(TRandom& rnd, int index) {
  // Rows 7, 57, 107 and so on take the odd texts in turn: 7 gives "Valve 50% flow", 57 gives
  // "Cable_2m", and 307 starts over. These rows draw nothing from rnd.
  if (index % 50 == 7) return std::string(kOdd[static_cast<std::size_t>(index / 50) % kOdd.size()]);
  std::string s(kKinds[static_cast<std::size_t>(rnd.Below(static_cast<int>(kKinds.size())))]);
  s += ' ';
  s += kItems[static_cast<std::size_t>(rnd.Below(static_cast<int>(kItems.size())))];
  s += ' ';
  // The number runs from 2 to 41.
  s += (rnd.OneIn(2) ? "M" : "D") + std::to_string(2 + rnd.Below(40));
  return s.substr(0, 30);
}

}  // namespace

std::string VendorName(int index) {
  const auto i = static_cast<std::size_t>(index);
  const std::size_t combos = kFirst.size() * kSecond.size() * kSuffix.size();
  std::string s(kFirst[i % kFirst.size()]);
  s += ' ';
  s += kSecond[(i / kFirst.size() + i) % kSecond.size()];
  s += ' ';
  s += kSuffix[(i / (kFirst.size() * kSecond.size())) % kSuffix.size()];
  // There are 24 * 10 * 5 = 1200 combinations, so a number is appended from index 1200 on: that
  // one is "Acme Supply S.p.A. 1".
  if (i >= combos) s += " " + std::to_string(i / combos);
  return s.substr(0, 40);
}

double VendorNo(int index) {
  return index + 1;
}

void Build(const std::string& databaseName, const TOptions& options) {
  dao::TDatabaseBuilder b(databaseName);
  // After name and type come the size, whether the column is NOT NULL, and whether its text
  // compares without regard to case.
  b.CreateTable("vendors", {{"VendorNo", TFieldType::ftFloat, 0, true},
                            {"VendorName", TFieldType::ftString, 40, false, true}});
  b.CreateTable("parts", {{"PartNo", TFieldType::ftFloat},
                          {"Description", TFieldType::ftString, 30, false, true},
                          {"VendorNo", TFieldType::ftFloat},
                          {"FieldDate", TFieldType::ftDateTime},
                          {"FieldTrueBool", TFieldType::ftBoolean}});
  TRandom rnd(options.Seed);
  {
    auto insert = b.Insert("vendors", {"VendorNo", "VendorName"});
    for (int i = 0; i < options.Vendors; ++i) {
      insert->Bind(1, Variant(VendorNo(i)), TFieldType::ftFloat);
      // Vendors 16, 33, 50 and so on have a number but no name.
      const bool noName = i % 17 == 16;
      insert->Bind(2, noName ? Variant::Null() : Variant(VendorName(i)), TFieldType::ftString);
      insert->Run();
    }
  }
  {
    auto insert =
        b.Insert("parts", {"PartNo", "Description", "VendorNo", "FieldDate", "FieldTrueBool"});
    const vcl::TDateTime first = vcl::EncodeDate(2000, 1, 1);
    // Both end dates count: 366 + 365 + 365 = 1096 days, so the day drawn below is 0 to 1095.
    const int days = static_cast<int>(vcl::EncodeDate(2002, 12, 31) - first) + 1;
    for (int i = 0; i < options.Parts; ++i) {
      // Each column draws its own NULLs, so every column has some and they seldom meet.
      const bool nullNo = i % 97 == 13;
      const bool nullDescription = i % 89 == 5;
      // Without vendors every part gets a NULL here, so no number is drawn for a vendor that does
      // not exist.
      const bool nullVendor = i % 83 == 11 || options.Vendors == 0;
      const bool nullDate = i % 79 == 3;
      const bool nullBool = i % 73 == 17;
      // Day and second are drawn even when the date will be NULL. The description, vendor and flag
      // are drawn only when they are not NULL, so moving one of those NULLs shifts the later
      // draws.
      const int day = rnd.Below(days);
      const int second = rnd.Below(24 * 60 * 60);
      // A TDateTime counts days, so the seconds are added as a fraction: 43200 is 0.5, noon.
      const vcl::TDateTime when = first + day + second / 86400.0;
      insert->Bind(1, nullNo ? Variant::Null() : Variant(1000.0 + i), TFieldType::ftFloat);
      insert->Bind(2, nullDescription ? Variant::Null() : Variant(Description(rnd, i)),
                   TFieldType::ftString);
      insert->Bind(3,
                   nullVendor
                       ? Variant::Null()
                       : Variant(VendorNo(rnd.Below(options.Vendors > 0 ? options.Vendors : 1))),
                   TFieldType::ftFloat);
      insert->Bind(4, nullDate ? Variant::Null() : Variant::FromDateTime(when),
                   TFieldType::ftDateTime);
      insert->Bind(5, nullBool ? Variant::Null() : Variant(rnd.OneIn(2)), TFieldType::ftBoolean);
      insert->Run();
    }
  }
  // The indexes are made after the rows, so they are built once instead of being updated by each
  // insert. This one can be unique because VendorNo gives each index its own number.
  b.CreateIndex("vendors_VendorNo", "vendors", {"VendorNo"}, true);
  b.CreateIndex("parts_PartNo", "parts", {"PartNo"});
  b.CreateIndex("parts_VendorNo", "parts", {"VendorNo"});
  // As a real table of parts has them: a search by the first letters of a description
  // or by a date reads these instead of the whole table.
  b.CreateIndex("parts_Description", "parts", {"Description"});
  b.CreateIndex("parts_FieldDate", "parts", {"FieldDate"});
  // Readers never block writers: a search whose rows the grid is still reading does not
  // keep another program from adding parts.
  b.UseWriteAheadLog();
  b.Commit();
}

}  // namespace sampledb
