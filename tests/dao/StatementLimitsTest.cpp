// A statement's run held to its limits: the query time limit and the memory bound end it
// with an error that says which, at the open and at a step made later (a grid reading its
// next rows); the next run starts afresh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "DaoFixture.h"
#include "support/db/LastResort.h"
#include "vcl/TypInfo.h"

namespace {

using ::testing::HasSubstr;

// Never ends: the recursion has no bound, and its memory stays the same.
// (c.x, qualified: the columns of c are no table's, and a bare x after a blank would be
// a parameter.)
constexpr const char* kEndless =
    "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT c.x+1 FROM c) SELECT max(x) FROM c)";

std::string EndlessAtOpen() {
  return std::string("SELECT * FROM parts WHERE PartNo = ") + kEndless;
}
// The first hundred parts (PartNo 1000 to 1099, or none) come at once, the next never.
std::string EndlessAfterTheFirstRows() {
  return std::string(
             "SELECT PartNo FROM parts WHERE CASE WHEN ifnull(PartNo, 0) < 1100 THEN 1 "
             "ELSE PartNo = ") +
         kEndless + " END ORDER BY rowid";
}
// Builds one text of about Rows * 200 bytes in SQLite's memory.
std::string GrowingText(int rows) {
  return "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT c.x+1 FROM c LIMIT " +
         std::to_string(rows) + ") SELECT length(group_concat(hex(randomblob(100)))) AS n FROM c";
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const db::EDatabaseError& e) {
    return e.Message();
  }
  return "no error";
}

constexpr const char* kTimedOut =
    "The statement was stopped after 0.3 seconds, the query time limit (QueryTimeout)";

TEST(QueryTimeout, EndsAStatementAtItsOpenAndTheNextRunWorks) {
  daotest::TSampleDb s;
  s.db.SetQueryTimeout(0.3);
  testdb::TLastResort lastResort(s.db.Handle());
  auto q = s.Query(EndlessAtOpen());
  EXPECT_EQ(ErrorOf([&] { q->Open(); }), kTimedOut);
  EXPECT_FALSE(q->Active());
  // Each run has the whole time again: the same statement ends the same way.
  EXPECT_EQ(ErrorOf([&] { q->Open(); }), kTimedOut);
  q->SQL().SetText("SELECT * FROM parts");
  q->Open();
  EXPECT_EQ(daotest::CountRows(*q), 300);
}

TEST(QueryTimeout, EndsAStepMadeAfterTheOpen) {
  daotest::TSampleDb s;
  s.db.SetQueryTimeout(0.3);
  testdb::TLastResort lastResort(s.db.Handle());
  auto q = s.Query(EndlessAfterTheFirstRows());
  ASSERT_NO_THROW(q->Open());
  int rows = 0;
  const std::string error = ErrorOf([&] {
    for (q->First(); !q->Eof(); q->Next()) ++rows;
  });
  EXPECT_EQ(error, kTimedOut);
  EXPECT_EQ(rows, 100);
  // Reopened, the run starts afresh and reads the same rows before it is ended again.
  q->Close();
  q->Open();
  rows = 0;
  EXPECT_EQ(ErrorOf([&] {
              for (q->First(); !q->Eof(); q->Next()) ++rows;
            }),
            kTimedOut);
  EXPECT_EQ(rows, 100);
}

TEST(QueryTimeout, TimeBetweenStepsIsNotTheStatements) {
  daotest::TSampleDb s;
  s.db.SetQueryTimeout(0.2);
  auto q = s.Query("SELECT * FROM parts");
  q->Open();
  int rows = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    if (++rows % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(rows, 300);
}

TEST(QueryTimeout, AlsoHoldsForExecSQL) {
  daotest::TSampleDb s;
  s.db.SetQueryTimeout(0.3);
  testdb::TLastResort lastResort(s.db.Handle());
  auto unset = s.Query("SELECT * FROM parts WHERE VendorNo IS NULL");
  unset->Open();
  const int before = daotest::CountRows(*unset);
  unset->Close();
  auto q = s.Query(std::string("UPDATE parts SET VendorNo = NULL WHERE PartNo = ") + kEndless);
  EXPECT_EQ(ErrorOf([&] { q->ExecSQL(); }), kTimedOut);
  unset->Open();
  EXPECT_EQ(daotest::CountRows(*unset), before);
}

struct TMemoryCase {
  const char* Name;
  int LimitMegabytes;
  int Rows;
  bool Stopped;
};

class MaxStatementMemory : public ::testing::TestWithParam<TMemoryCase> {};

TEST_P(MaxStatementMemory, EndsAStatementThatTakesMore) {
  const TMemoryCase& c = GetParam();
  daotest::TSampleDb s;
  s.db.SetMaxStatementMemory(c.LimitMegabytes);
  testdb::TLastResort lastResort(s.db.Handle());
  auto q = s.Query(GrowingText(c.Rows));
  if (c.Stopped) {
    EXPECT_EQ(ErrorOf([&] { q->Open(); }),
              "The statement was stopped: it needed more than " + std::to_string(c.LimitMegabytes) +
                  " MB of memory, the limit of one statement (MaxStatementMemory)");
    EXPECT_FALSE(q->Active());
    q->SQL().SetText(GrowingText(1000));
  }
  q->Open();
  EXPECT_GT(q->FieldByName("n")->AsInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxStatementMemory,
                         ::testing::Values(TMemoryCase{"Beyond", 8, 200000, true},
                                           TMemoryCase{"Within", 128, 200000, false},
                                           TMemoryCase{"NoLimit", 0, 200000, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(StatementLimits, DefaultsArePublished) {
  dao::TDAODatabase db(nullptr);
  EXPECT_EQ(db.QueryTimeout(), 60.0);
  EXPECT_EQ(db.MaxStatementMemory(), 256);
  const vcl::TPropInfo* timeout = db.ClassType().FindProp("QueryTimeout");
  ASSERT_NE(timeout, nullptr);
  EXPECT_EQ(timeout->Kind, vcl::TTypeKind::tkFloat);
  timeout->SetFloat(db, 1.5);
  EXPECT_EQ(db.QueryTimeout(), 1.5);
  db.SetQueryTimeout(-3);
  EXPECT_EQ(db.QueryTimeout(), 0.0);
  const vcl::TPropInfo* memory = db.ClassType().FindProp("MaxStatementMemory");
  ASSERT_NE(memory, nullptr);
  memory->SetOrd(db, 32);
  EXPECT_EQ(db.MaxStatementMemory(), 32);
}

}  // namespace
