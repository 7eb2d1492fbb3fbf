// A statement that runs longer than the database's query timeout, on the test run's
// server (SQLite has no such limit: its busy timeout is about locks).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineSample.h"

namespace {

using enginetest::TEngine;
using enginetest::TEngineSample;
using ::testing::HasSubstr;

TEST(OnServer, AStatementThatRunsLongerThanTheQueryTimeoutFailsAndTheNextRuns) {
  TEngineSample s(TEngine::PostgreSQL);
  s.db.SetQueryTimeout(0.2);
  auto slow = s.Query("SELECT pg_sleep(5) AS s");
  try {
    slow->Open();
    FAIL() << "ran past the time limit";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("statement timeout"));
  }
  EXPECT_FALSE(slow->Active());
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
  s.db.SetQueryTimeout(0);
  auto quick = s.Query("SELECT pg_sleep(0.3) AS s");
  EXPECT_NO_THROW(quick->Open());
}

}  // namespace
