// A person types into the demo's Description and the list under it offers the column's
// own descriptions: the values the sqlite3 shell gives for the same beginning, letter case
// aside (ASCII and other letters), with "%" and "_" typed as letters and no NULL ever
// offered. Up, Down and Enter take a value as typing would, a click takes one, Escape
// closes the list, the focus never leaves the editor, and the value found is searched.
#include <QAccessible>

#include "SqliteDirect.h"
#include "SuggestionSteps.h"
#include "filter/QuaerixField.h"

namespace demo::test {
namespace {

// What the sqlite3 shell prints for the statement, one line per row.
std::vector<std::string> ShellLines(const std::filesystem::path& db, const std::string& sql) {
  return ClientLines("sqlite3 -batch -noheader '" + db.string() + "'",
                     db.parent_path() / "shell.sql", sql);
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

class DemoSuggestionTest : public DemoSuggestionSteps {
 protected:
  DemoSuggestionTest() {
    // A few descriptions whose first letter has a case partner beyond ASCII, added to the
    // test's own copy of the sample.
    ShellLines(DbPath(),
               "INSERT INTO parts (PartNo, Description) VALUES (90001, 'Ørsted Gear M3'), "
               "(90002, 'ørsted gear m4'), (90003, 'Ørsted Hose D9');");
  }
};

TEST_F(DemoSuggestionTest, OffersTheValuesTheShellFindsForTheTypedBeginning) {
  StartWindow();
  struct Case {
    QString typed;
    // The shell's own test for the beginning: the typed text with its letters' case
    // partners beyond ASCII spelt out (the shell folds ASCII letters only).
    std::string where;
  };
  const std::vector<Case> cases = {
      {"hex b", "substr(Description, 1, 5) = 'hex b' COLLATE NOCASE"},
      {"VITE", "substr(Description, 1, 4) = 'vite' COLLATE NOCASE"},
      {"MOLLA A", "substr(Description, 1, 7) = 'molla a' COLLATE NOCASE"},
      {"S", "substr(Description, 1, 1) = 's' COLLATE NOCASE"},
      {"ørs", "substr(Description, 1, 3) COLLATE NOCASE IN ('ørs', 'Ørs')"},
      {"ØRSTED G", "substr(Description, 1, 8) COLLATE NOCASE IN ('ørsted g', 'Ørsted g')"},
      {"valve 50%", "substr(Description, 1, 9) = 'valve 50%' COLLATE NOCASE"},
      {"Valve 5_", "substr(Description, 1, 8) = 'valve 5_' COLLATE NOCASE"},
      {"cable_", "substr(Description, 1, 6) = 'cable_' COLLATE NOCASE"},
      {"%", "substr(Description, 1, 1) = '%'"},
      {"xyzzy", "substr(Description, 1, 5) = 'xyzzy' COLLATE NOCASE"},
      // A "*" is the search's wildcard, here too.
      {"*ulley m4", "instr(lower(Description), 'ulley m4') > 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Retype(c.typed);
    const std::vector<std::string> expected =
        ShellLines(DbPath(), "SELECT DISTINCT Description FROM parts WHERE " + c.where +
                                 " ORDER BY Description LIMIT 12;");
    EXPECT_EQ(Offered(), expected);
    EXPECT_EQ(ListShown(), !expected.empty());
    for (const std::string& value : Offered()) EXPECT_FALSE(value.empty());
    // The focus never left the editor, and it holds what was typed.
    EXPECT_EQ(QApplication::focusWidget(), Description());
    EXPECT_EQ(Description()->text(), c.typed);
  }
  // The broad beginning fills the list, and the others found something.
  Retype("S");
  EXPECT_EQ(Offered().size(), 12u);
  Save(Grab(), "suggestions_broad");
  EXPECT_TRUE(services_.Boxes.empty());
}

TEST_F(DemoSuggestionTest, TheKeysTakeAValueAsTypingWouldAndItIsSearched) {
  StartWindow();
  quaerix::TQuaerix& panel = *W().Quaerix1;
  quaerix::TQuaerixField& field = Field("Description");
  Retype("hex b");
  PressF1(Description());  // the statement is made once
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  ASSERT_TRUE(panel.Prepared());
  const int beeps = services_.Beeps;
  EXPECT_FALSE(ListShown());  // the search closed it

  // The last letter typed again: the field stays filled, as the statement needs.
  QTest::keyClick(Description(), Qt::Key_Backspace);
  QTest::keyClicks(Description(), "b");
  WaitForList();
  const std::vector<std::string> offered = Offered();
  ASSERT_GE(offered.size(), 2u);
  // The list's values are what the accessibility bus reads.
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(List());
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->role(), QAccessible::List);
  EXPECT_EQ(access->text(QAccessible::Name).toStdString(), "Description");

  QTest::keyClick(Description(), Qt::Key_Down);
  QTest::keyClick(Description(), Qt::Key_Down);
  QTest::keyClick(Description(), Qt::Key_Up);
  QTest::keyClick(Description(), Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(List()->currentIndex().row(), 1);
  EXPECT_EQ(Description()->text().toStdString(), "hex b");  // moving takes nothing
  QTest::keyClick(Description(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(Description()->text().toStdString(), offered[1]);
  EXPECT_EQ(Description()->cursorPosition(), Description()->text().size());
  EXPECT_EQ(QApplication::focusWidget(), Description());
  // As typing one filled value over another: the statement stays, the value is noted.
  EXPECT_TRUE(panel.Prepared());
  EXPECT_EQ(field.LastValue1().ToString(), offered[1]);
  // Taking it asked for no new list.
  EXPECT_FALSE(Suggestions()->Pending());

  PressF1(Description());
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(services_.Beeps, beeps);  // no new statement
  const std::vector<double> rows = Sorted(SqliteNumbers(
      DbPath(), "SELECT PartNo FROM parts WHERE Description LIKE " + Quoted(offered[1] + "%")));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(GridPartNos(GridRows()), rows);
}

TEST_F(DemoSuggestionTest, EscapeClosesAClickTakesAndTheSearchKeySearches) {
  StartWindow();
  Retype("mini");
  ASSERT_TRUE(ListShown());
  QTest::keyClick(Description(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(Description()->text(), "mini");

  // Typing goes on in the editor, and the list comes back for the longer text.
  QTest::keyClicks(Description(), " v");
  QApplication::processEvents();
  WaitForList();
  ASSERT_TRUE(ListShown());
  const std::vector<std::string> offered = Offered();
  for (const std::string& value : offered) EXPECT_EQ(value.substr(0, 6), "Mini V");
  const QRect second = List()->visualRect(List()->model()->index(1, 0));
  ClickAt(List()->viewport(), second.center());
  QApplication::processEvents();
  EXPECT_FALSE(ListShown());
  ASSERT_GE(offered.size(), 2u);
  EXPECT_EQ(Description()->text().toStdString(), offered[1]);
  EXPECT_EQ(QApplication::focusWidget(), Description());

  // F1 with the list open searches, and the list goes.
  Retype("steel");
  ASSERT_TRUE(ListShown());
  PressF1(Description());
  EXPECT_FALSE(ListShown());
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(GridPartNos(GridRows()),
            Sorted(SqliteNumbers(DbPath(),
                                 "SELECT PartNo FROM parts WHERE Description LIKE 'steel%'")));
}

}  // namespace
}  // namespace demo::test
