// A search's text may call functions that change the session's settings for good
// (set_config with is_local false): the change holds for that search's read transaction
// only, and every later search runs with the session's own settings again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineSample.h"

namespace {

using enginetest::TEngine;
using enginetest::TEngineSample;
using ::testing::HasSubstr;

struct TChange {
  const char* Name;
  std::string Where;  // a condition that changes a setting of the session and is true
  std::string Setting;
};

void PrintTo(const TChange& c, std::ostream* out) {
  *out << c.Name;
}

class PgSessionSettings : public ::testing::TestWithParam<TChange> {};

// The setting as the session's next statement sees it.
std::string Setting(TEngineSample& s, const std::string& name) {
  auto q = s.Query("SELECT current_setting('" + name + "') AS v");
  q->Open();
  return q->Fields()[0]->AsString();
}

TEST_P(PgSessionSettings, ASearchThatChangesASettingLeavesTheNextSearchesTheirOwn) {
  TEngineSample s(TEngine::PostgreSQL);
  s.db.SetQueryTimeout(0.5);
  const std::string before = Setting(s, GetParam().Setting);

  auto changing = s.Query("SELECT PartNo FROM parts WHERE " + GetParam().Where);
  changing->Open();
  EXPECT_EQ(enginetest::CountRows(*changing), 300);
  changing->Close();

  EXPECT_EQ(Setting(s, GetParam().Setting), before);
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
  // The time limit still holds: the server ends a statement that runs past it.
  auto slow = s.Query("SELECT pg_sleep(3) AS s");
  try {
    slow->Open();
    ADD_FAILURE() << "ran past the time limit";
  } catch (const db::EDatabaseError& e) {
    EXPECT_THAT(e.Message(), HasSubstr("statement timeout"));
  }
  EXPECT_EQ(s.Count("SELECT count(*) AS n FROM parts"), 300);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PgSessionSettings,
    ::testing::Values(TChange{"TimeLimitOff",
                              "set_config('statement_timeout', '0', false) IS NOT NULL",
                              "statement_timeout"},
                      TChange{"SearchPathElsewhere",
                              "set_config('search_path', 'nosuch', false) IS NOT NULL",
                              "search_path"},
                      TChange{"DateStyle", "set_config('DateStyle', 'SQL, DMY', false) IS NOT NULL",
                              "DateStyle"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
