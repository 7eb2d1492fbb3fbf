// Values the two engines would take differently: an integer column compared with a whole
// number beyond its type's range, and texts a server's columns cannot hold. A whole number
// finds the same rows on both engines; a text with a NUL is refused on both, naming the
// parameter; bytes that are no UTF-8 are refused by the server the same way (a file's
// texts are bytes, searched as they are).
#include <gtest/gtest.h>

#include "EngineSample.h"
#include "db/DBError.h"

namespace {

using db::TFieldType;
using enginetest::TEngine;
using vcl::Variant;

const std::vector<std::string> kNumbers = {
    "CREATE TABLE t (k INTEGER PRIMARY KEY, s SMALLINT, i INTEGER, txt VARCHAR(20))",
    "INSERT INTO t VALUES (1, 1, 1, 'Bolt')",
    "INSERT INTO t VALUES (2, -5, 70000, 'Bolt zzz')",
    "INSERT INTO t VALUES (3, 32767, 2147483647, 'Nut')",
};

struct TBeyondRange {
  const char* Name;
  std::string Condition;
  Variant Value;
  TFieldType Type;
  std::vector<int> Keys;  // the rows found
};

void PrintTo(const TBeyondRange& c, std::ostream* out) {
  *out << c.Name;
}

class BeyondTheColumnsRange : public enginetest::TOnEveryEngine<TBeyondRange> {};

TEST_P(BeyondTheColumnsRange, FindsTheRowsAFileFinds) {
  enginetest::TEngineTables d(Engine(), kNumbers);
  auto q = d.Query("SELECT k FROM t WHERE " + Case().Condition + " ORDER BY k");
  q->ParamByName("v")->SetDataType(Case().Type);
  q->ParamByName("v")->SetValue(Case().Value);
  q->Open();
  std::vector<int> keys;
  for (; !q->Eof(); q->Next()) keys.push_back(static_cast<int>(q->Fields()[0]->AsInteger()));
  EXPECT_EQ(keys, Case().Keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeyondTheColumnsRange,
    enginetest::OnEveryEngineWith(std::vector<TBeyondRange>{
        {"SmallintLess", "s <  v", Variant(std::int64_t{32768}), TFieldType::ftInteger, {1, 2, 3}},
        {"SmallintGreater",
         "s >  v",
         Variant(std::int64_t{-40000}),
         TFieldType::ftLargeint,
         {1, 2, 3}},
        {"SmallintEqual", "s =  v", Variant(std::int64_t{65537}), TFieldType::ftInteger, {}},
        {"SmallintAsFloat", "s <  v", Variant(40000.0), TFieldType::ftFloat, {1, 2, 3}},
        {"IntegerLess",
         "i <  v",
         Variant(std::int64_t{2147483648}),
         TFieldType::ftLargeint,
         {1, 2, 3}},
        {"IntegerBetween",
         "i BETWEEN 2 AND  v",
         Variant(std::int64_t{9000000000}),
         TFieldType::ftLargeint,
         {2, 3}},
        // Where only the narrow type goes (a function's argument), the parameter keeps it.
        {"IntegerAsArgument",
         "substr(txt,  v, 3) = 'olt'",
         Variant(std::int64_t{2}),
         TFieldType::ftInteger,
         {1, 2}},
    }),
    [](const auto& info) {
      return enginetest::CaseName(std::get<0>(info.param), std::get<1>(info.param).Name);
    });

struct TUnfitText {
  const char* Name;
  std::string Condition;
  std::string Value;
  std::string Message;
  bool OnEveryEngine;  // refused on a file too
};

void PrintTo(const TUnfitText& c, std::ostream* out) {
  *out << c.Name;
}

class UnfitText : public enginetest::TOnEveryEngine<TUnfitText> {};

TEST_P(UnfitText, IsRefusedNamingTheParameter) {
  enginetest::TEngineTables d(Engine(), kNumbers);
  auto q = d.Query("SELECT k FROM t WHERE " + Case().Condition);
  q->ParamByName("v")->SetDataType(TFieldType::ftString);
  q->ParamByName("v")->SetValue(Variant(Case().Value));
  if (Engine() == TEngine::SQLite && !Case().OnEveryEngine) {
    q->Open();
    EXPECT_EQ(enginetest::CountRows(*q), 0);
    return;
  }
  try {
    q->Open();
    ADD_FAILURE() << "searched: " << enginetest::CountRows(*q) << " rows";
  } catch (const db::EValueError& e) {
    EXPECT_EQ(e.Message(), Case().Message);
    EXPECT_EQ(e.ParamName(), "v");
  }
  EXPECT_FALSE(q->Active());
  // The session goes on.
  EXPECT_EQ(d.Count("SELECT count(*) AS n FROM t"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnfitText,
    enginetest::OnEveryEngineWith(std::vector<TUnfitText>{
        {"NulEqual", "txt =  v", std::string("Bolt\0zzz", 8),
         "'Bolt\\0zzz' holds a NUL character (parameter v)", true},
        {"NulStartingWith", "txt LIKE  v", std::string("Bolt\0*", 6),
         "'Bolt\\0*' holds a NUL character (parameter v)", true},
        {"NotUtf8", "txt =  v", "Bolt\xff\xfe", "'Bolt\\xFF\\xFE' is not UTF-8 text (parameter v)",
         false},
        {"CutUtf8", "txt LIKE  v", "*\xc3", "'*\\xC3' is not UTF-8 text (parameter v)", false},
    }),
    [](const auto& info) {
      return enginetest::CaseName(std::get<0>(info.param), std::get<1>(info.param).Name);
    });

}  // namespace
