// Searching as a person does: values typed, picked and ticked in the panel's editors, F1 or
// the Search button; the grid must show what SQLite itself returns for the same query.
#include <algorithm>
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QString>

#include "DemoWindow.h"
#include "SqliteDirect.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

// One part whose every column holds a value, and its vendor's name.
struct Part {
  double No = 0;
  std::string Description;
  double VendorNo = 0;
  std::string VendorName;
  std::string Date;  // ISO text as stored
  bool Flag = false;
};

// The ordering makes every run pick the same part, and OFFSET 20 means at least 21 parts must
// qualify, or the function throws. The GLOB pattern asks for three leading letters, so the
// three-character prefix the tests cut from the description never holds a quote or a LIKE
// wildcard.
Part PickPart(const std::string& db) {
  const auto rows = SqliteRows(
      db,
      "SELECT p.PartNo, p.Description, p.VendorNo, v.VendorName, p.FieldDate, p.FieldTrueBool "
      "FROM parts p JOIN vendors v ON v.VendorNo = p.VendorNo "
      "WHERE p.Description GLOB '[A-Za-z][A-Za-z][A-Za-z]*' AND v.VendorName IS NOT NULL "
      "AND p.FieldDate IS NOT NULL AND p.FieldTrueBool IS NOT NULL ORDER BY p.PartNo LIMIT 1 "
      "OFFSET 20");
  if (rows.empty()) throw std::runtime_error("the sample database has no complete part");
  const auto& r = rows[0];
  // SqliteRows turns NULL into an empty string, on which std::stod throws; the join already leaves
  // out parts without a vendor number. The flag counts as true only when its stored text is
  // exactly 1.
  return Part{std::stod(r[0]), r[1], std::stod(r[2]), r[3], r[4], r[5] == "1"};
}

// An SQL literal doubles each quote inside it: O'Ring becomes 'O''Ring'.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Seventeen significant digits bring a double back exactly when SQLite parses the text, and a
// whole number stays plain: 1020.0 gives 1020.
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Empty lines at the end are dropped, those between others kept: "a\n\nb\n" gives a, an empty line
// and b. Empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  QString all = QString::fromStdString(text);
  for (const QString& line : all.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class DemoSearchTest : public DemoWindowTest {
 protected:
  void SetUp() override {
    part = PickPart(DbPath());
    StartWindow();
    // The date is cut by position, so it must start as yyyy-mm-dd: in 1994-04-27 the year is at 0,
    // the month at 5 and the day at 8. A time after it does no harm.
    year = std::stoi(part.Date.substr(0, 4));
    month = std::stoi(part.Date.substr(5, 2));
    day = std::stoi(part.Date.substr(8, 2));
  }

  // Fills four editors the way a person does.
  void FillEditors(const std::string& prefix) {
    TypeInto(Editor1("Description"), QString::fromStdString(prefix));
    auto* vendors = qobject_cast<QComboBox*>(Editor1("Vendor"));
    // A failed ASSERT leaves only this helper; the test that called it goes on with the editors
    // half filled.
    ASSERT_NE(vendors, nullptr);
    const int row = vendors->findText(QString::fromStdString(part.VendorName));
    ASSERT_GE(row, 0) << part.VendorName;
    ChooseInList(vendors, row);
    // A range of about two months around the part's day.
    TickAndTypeDate(Editor1("FieldDate"), month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1,
                    1);
    // The range runs from the 1st of the month before to the 28th of the month after, a day that
    // every month has, so it holds the part's date whatever its day. June gives 1 May to 28 July;
    // January gives 1 December of the year before to 28 February; December gives 1 November to 28
    // January of the next year.
    TickAndTypeDate(Editor2("FieldDate"), month == 12 ? year + 1 : year,
                    month == 12 ? 1 : month + 1, 28);
    // The Boolean box starts with no value: one click is true, two are false.
    QWidget* box = Editor1("FieldTrueBool");
    const QPoint square(7, box->height() / 2);
    ClickAt(box, square);
    if (!part.Flag) ClickAt(box, square);
  }

  // The same query as the window's, with the values written into it: the chosen dates are
  // whole days, from the first one's start to the second one's last second.
  std::string LiteralQuery(const std::string& prefix) const {
    // The dates are read back from the pickers, so the query follows what the window holds; the
    // filter text in the first test is what compares them with the dates typed.
    auto* from = static_cast<vcl::TDateTimePicker*>(Field("FieldDate").Editor1());
    auto* to = static_cast<vcl::TDateTimePicker*>(Field("FieldDate").Editor2());
    std::string sql = "SELECT PartNo FROM parts WHERE ";
    // An empty prefix leaves the whole condition out, which is what the window is expected to do
    // with an empty editor.
    if (!prefix.empty()) sql += "Description LIKE " + Quote(prefix + "%") + " AND ";
    sql += "VendorNo = " + Number(part.VendorNo) + " AND FieldDate BETWEEN " +
           Quote(vcl::DateToISO(from->DateTime()) + " 00:00:00") + " AND " +
           Quote(vcl::DateToISO(to->DateTime()) + " 23:59:59") +
           " AND FieldTrueBool = " + (part.Flag ? "1" : "0");
    return sql;
  }

  Part part;
  int year = 0, month = 0, day = 0;
};

constexpr const char* kSelect =
    "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE ";
// The statement carries names such as VendorNo1 where the values go, so a changed value can leave
// its text as it was. The tests compare the whole text, so the double spaces count.
constexpr const char* kOtherConditions =
    "VendorNo =  VendorNo1 AND FieldDate BETWEEN  FieldDate1 AND  FieldDate2 AND "
    "FieldTrueBool =  FieldTrueBool1";

TEST_F(DemoSearchTest, F1InAnEditorShowsTheRowsTheStatementAndBeepsOnce) {
  const std::string prefix = part.Description.substr(0, 3);
  FillEditors(prefix);
  // The message after << is evaluated only when the assertion fails, so Boxes[0] is read only when
  // there is a box.
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  PressF1(Editor1("Description"));

  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(services_.Beeps, 1);
  EXPECT_EQ(MemoText(W().MemoSQL),
            std::string(kSelect) + " Description LIKE  Description1 AND " + kOtherConditions);
  const auto rows = GridRows();
  const std::vector<double> expected = Sorted(SqliteNumbers(DbPath(), LiteralQuery(prefix)));
  EXPECT_EQ(GridPartNos(rows), expected);
  // Two empty lists would also compare equal; finding the chosen part among the expected ones
  // rules that out.
  EXPECT_NE(std::find(expected.begin(), expected.end(), part.No), expected.end());
  // The calculated and the looked-up columns are filled too.
  for (const auto& row : rows) {
    // The size is asserted first because the next lines index the row directly.
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[2], "PIPPO");
    EXPECT_EQ(row[4], part.VendorName);
  }
  // The filter text writes true as -1, while LiteralQuery writes the same value as 1.
  const std::string flag = part.Flag ? "-1" : "0";
  const auto date = [](int y, int m, int d) {
    return QString::asprintf("%02d/%02d/%04d", d, m, y).toStdString();
  };
  EXPECT_EQ(Lines(MemoText(W().MemoFilter)),
            (std::vector<std::string>{
                "Description comincia con " + prefix, "Vendor name uguale a " + part.VendorName,
                "Field Date compreso " +
                    date(month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1, 1) + ", " +
                    date(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 28),
                "Field Boolean uguale a " + flag}));
  Save(Grab(), "after-search");
}

TEST_F(DemoSearchTest, ChangingOnlyAValueReusesTheStatementWithoutABeep) {
  const std::string prefix = part.Description.substr(0, 3);
  FillEditors(prefix);
  PressF1(Editor1("Description"));
  ASSERT_EQ(services_.Beeps, 1);
  const std::string statement = MemoText(W().MemoSQL);

  Click(Native(W().tbSearch));  // the same search again
  EXPECT_EQ(services_.Beeps, 1);
  // One character less makes the three-letter prefix two letters long, so the expected rows come
  // from prefix.substr(0, 2). Only the value differs: the statement must stay the same and the
  // beep count stay at 1.
  Backspace(Editor1("Description"), 1);
  Click(Native(W().tbSearch));

  EXPECT_TRUE(services_.Boxes.empty());
  EXPECT_EQ(services_.Beeps, 1);
  EXPECT_EQ(MemoText(W().MemoSQL), statement);
  EXPECT_EQ(GridPartNos(GridRows()),
            Sorted(SqliteNumbers(DbPath(), LiteralQuery(prefix.substr(0, 2)))));
}

TEST_F(DemoSearchTest, EmptyingAFieldBuildsANewStatementAndBeepsAgain) {
  const std::string prefix = part.Description.substr(0, 3);
  FillEditors(prefix);
  PressF1(Editor1("Description"));
  ASSERT_EQ(services_.Beeps, 1);

  // Three backspaces remove the whole prefix. The description's condition then drops out of the
  // statement, and that new text is what brings the second beep.
  Backspace(Editor1("Description"), 3);
  Click(Native(W().tbSearch));

  EXPECT_TRUE(services_.Boxes.empty());
  EXPECT_EQ(services_.Beeps, 2);
  // kSelect already ends in a space; the one added here gives the two that follow WHERE in the
  // first test's statement as well.
  EXPECT_EQ(MemoText(W().MemoSQL), std::string(kSelect) + " " + kOtherConditions);
  EXPECT_EQ(GridPartNos(GridRows()), Sorted(SqliteNumbers(DbPath(), LiteralQuery(""))));
}

TEST_F(DemoSearchTest, ResetEmptiesTheEditorsAndTheNextSearchFindsEveryPart) {
  FillEditors(part.Description.substr(0, 3));
  Click(Native(W().tbReset));
  Click(Native(W().tbSearch));

  EXPECT_TRUE(services_.Boxes.empty());
  EXPECT_EQ(MemoText(W().MemoSQL),
            "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts");
  EXPECT_EQ(GridPartNos(GridRows()), Sorted(SqliteNumbers(DbPath(), "SELECT PartNo FROM parts")));
  // Partially checked is the box's third state, the one that stands for no value; unchecked would
  // mean a search for false.
  EXPECT_EQ(qobject_cast<QCheckBox*>(Editor1("FieldTrueBool"))->checkState(), Qt::PartiallyChecked);
}

}  // namespace
}  // namespace demo::test
