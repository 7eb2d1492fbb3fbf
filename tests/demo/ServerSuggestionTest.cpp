// The demo window on a PostgreSQL server: typing into Description offers what psql finds
// for the same beginning (the server's own case folding, letters beyond ASCII included),
// "%" and "_" typed as letters, no NULL; a value taken with the keys is searched.
#include <cstdlib>

#include "PgDirect.h"
#include "PgTestServer.h"
#include "SuggestionSteps.h"
#include "filter/QuaerixField.h"

namespace demo::test {
namespace {

class DemoServerSuggestionTest : public DemoSuggestionSteps {
 protected:
  void SetUp() override {
    pgtest::BuildSample(schema_);
    schema_.Execute(
        "INSERT INTO parts (\"PartNo\", \"Description\") VALUES (90001, 'Ørsted Gear M3'), "
        "(90002, 'ørsted gear m4'), (90003, 'Ørsted Hose D9')");
    setenv("QUAERIX_DATABASE", Server().c_str(), 1);
    StartWindow();
  }
  void TearDown() override { unsetenv("QUAERIX_DATABASE"); }
  const std::string& Server() const { return schema_.ConnectionString(); }
  // psql's rows for the statement.
  std::vector<std::string> Psql(const std::string& sql) const {
    return ClientLines("psql -X -q -A -t -v ON_ERROR_STOP=1 \"" + Server() + "\"",
                       Folder() / "psql.sql", sql);
  }

 private:
  pgtest::TTempSchema schema_;
};

TEST_F(DemoServerSuggestionTest, OffersTheValuesPsqlFindsAndAValueTakenIsSearched) {
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  struct Case {
    QString typed;
    std::string where;  // the beginning, in the server's own terms
  };
  const std::vector<Case> cases = {
      {"hex b", "lower(left(\"Description\", 5)) = lower('hex b')"},
      {"VITE", "lower(left(\"Description\", 4)) = lower('VITE')"},
      {"S", "lower(left(\"Description\", 1)) = 's'"},
      {"ørs", "lower(left(\"Description\", 3)) = lower('ørs')"},
      {"ØRSTED G", "lower(left(\"Description\", 8)) = lower('ØRSTED G')"},
      {"valve 50%", "lower(left(\"Description\", 9)) = 'valve 50%'"},
      {"Valve 5_", "lower(left(\"Description\", 8)) = 'valve 5_'"},
      {"cable_", "lower(left(\"Description\", 6)) = 'cable_'"},
      {"xyzzy", "lower(left(\"Description\", 5)) = 'xyzzy'"},
      {"*ulley m4", "strpos(lower(\"Description\"), 'ulley m4') > 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Retype(c.typed);
    // One spelling of the values the server's lower() makes one, the first stored, in the
    // order of the lowered texts' bytes.
    const std::vector<std::string> expected = Psql(
        "SELECT v FROM (SELECT DISTINCT ON (lower(\"Description\") COLLATE \"C\") "
        "\"Description\" AS v, lower(\"Description\") COLLATE \"C\" AS k FROM parts WHERE " +
        c.where + " ORDER BY lower(\"Description\") COLLATE \"C\", ctid) AS d ORDER BY k LIMIT 12;");
    EXPECT_EQ(Offered(), expected);
    EXPECT_EQ(ListShown(), !expected.empty());
    for (const std::string& value : Offered()) EXPECT_FALSE(value.empty());
    EXPECT_EQ(QApplication::focusWidget(), Description());
  }

  Retype("hex b");
  const std::vector<std::string> offered = Offered();
  ASSERT_GE(offered.size(), 2u);
  QTest::keyClick(Description(), Qt::Key_Down);
  QTest::keyClick(Description(), Qt::Key_Down);
  QTest::keyClick(Description(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(Description()->text().toStdString(), offered[1]);
  EXPECT_EQ(Field("Description").LastValue1().ToString(), offered[1]);
  PressF1(Description());
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  const std::vector<double> rows =
      Sorted(PgNumbers(Server(), "SELECT \"PartNo\" FROM parts WHERE lower(left(\"Description\", " +
                                     std::to_string(offered[1].size()) + ")) = lower('" +
                                     offered[1] + "')"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(GridPartNos(GridRows()), rows);
}

}  // namespace
}  // namespace demo::test
