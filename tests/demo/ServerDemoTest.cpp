// The demonstration window on a PostgreSQL server (QUAERIX_DATABASE set to its connection
// string), driven as a person would: every type of search from the condition menus, the
// lookup list, the layouts, the description and the two file buttons. The grid must show
// what the server itself returns for the same search.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <QComboBox>
#include <QLineEdit>

#include "DemoWindow.h"
#include "PgDirect.h"
#include "PgTestServer.h"
#include "dao/DAODatabase.h"
#include "filter/QuaerixField.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

using quaerix::TFieldAlignment;

class DemoServerTest : public DemoWindowTest {
 protected:
  // The order matters: the sample tables must exist and the variable must be set before the window
  // starts and opens its database. The last argument of setenv replaces a value the variable
  // already had.
  void SetUp() override {
    pgtest::BuildSample(schema_);
    setenv("QUAERIX_DATABASE", Server().c_str(), 1);
    StartWindow();
  }
  // The variable belongs to the whole process, so a test run later would inherit this server if it
  // stayed set.
  void TearDown() override { unsetenv("QUAERIX_DATABASE"); }

  const std::string& Server() const { return schema_.ConnectionString(); }
  // The condition is pasted in as SQL text. Column names need their double quotes, because
  // PostgreSQL folds unquoted names to lower case and would look for partno.
  std::vector<double> ServerPartNos(const std::string& where) const {
    return Sorted(PgNumbers(Server(), "SELECT \"PartNo\" FROM parts WHERE " + where));
  }
  void Search() {
    Click(Native(W().tbSearch));
    ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  }

 private:
  pgtest::TTempSchema schema_;
};

TEST_F(DemoServerTest, TheWindowOpensTheServerWithItsFieldsAndTheVendorList) {
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  ASSERT_TRUE(Native(&W())->isVisible());
  EXPECT_EQ(W().DAODatabase1->DatabaseName(), Server());
  EXPECT_NE(W().DAODatabase1->Server(), nullptr);  // not the file beside the program
  EXPECT_TRUE(W().Quaerix1->Active());
  auto* vendors = qobject_cast<QComboBox*>(Editor1("Vendor"));
  ASSERT_NE(vendors, nullptr);
  // PgText hands back text, so the count is turned into text before comparing.
  EXPECT_EQ(std::to_string(vendors->count()), PgText(Server(), "SELECT count(*) FROM vendors"));
  // The first entry must be the vendor with the lowest number, not the first name of the alphabet.
  EXPECT_EQ(vendors->itemText(0).toStdString(),
            PgText(Server(), "SELECT \"VendorName\" FROM vendors ORDER BY \"VendorNo\" LIMIT 1"));
}

// One type of search, chosen from the field's condition menu, with what is typed.
struct TSearchCase {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  const char* field;
  const char* condition;
  // An empty string means that nothing is typed into that editor.
  const char* value1;
  const char* value2;
  const char* where;  // the same search written for the server
  const char* description;
};

// Each row pairs a menu entry with the same search in SQL. The two text searches must ignore case,
// hence lower() and ILIKE, and the range includes both ends: 1100 and 1110 themselves are found.
const TSearchCase kSearches[] = {
    {"EqualTo", "PartNo", "Uguale a", "1020", "", "\"PartNo\" = 1020", "Part.No uguale a 1020"},
    {"GreaterThan", "PartNo", "Maggiore di", "1290", "", "\"PartNo\" > 1290",
     "Part.No maggiore di 1290"},
    {"LessThan", "PartNo", "Minore di", "1010", "", "\"PartNo\" < 1010", "Part.No minore di 1010"},
    {"Between", "PartNo", "Compreso", "1100", "1110", "\"PartNo\" BETWEEN 1100 AND 1110",
     "Part.No compreso 1100, 1110"},
    {"StartingWith", "Description", "Comincia con", "hex", "", "lower(\"Description\") LIKE 'hex%'",
     "Description comincia con hex"},
    {"Containing", "Description", "Contiene", "bolt", "", "\"Description\" ILIKE '%bolt%'",
     "Description contiene bolt"},
    {"Different", "PartNo", "Diverso", "1020", "", "\"PartNo\" <> 1020", "Part.No diverso 1020"},
    {"HoldsNoValue", "Description", "Non contiene valore", "", "", "\"Description\" IS NULL",
     "Description non contiene valore"},
    {"HoldsAValue", "Description", "Contiene valore", "", "", "\"Description\" IS NOT NULL",
     "Description contiene valore"},
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as the
// type; without it a failure would print the struct's raw bytes.
void PrintTo(const TSearchCase& c, std::ostream* out) {
  *out << c.name;
}

// SetUp runs for each case, so every type of search gets its own sample tables and a newly started
// window.
class DemoServerSearchTest : public DemoServerTest,
                             public ::testing::WithParamInterface<TSearchCase> {};

TEST_P(DemoServerSearchTest, TheGridShowsWhatTheServerFinds) {
  const TSearchCase& c = GetParam();
  ChooseCondition(c.field, c.condition);
  if (*c.value1 != '\0') TypeInto(Editor1(c.field), c.value1);
  if (*c.value2 != '\0') TypeInto(Editor2(c.field), c.value2);
  // F1 needs an editor a person could be in. When the field's own first editor is absent or
  // hidden, as a search without a value may leave it, the key goes to the part number's editor
  // instead. The null test stands first so that isVisible is not reached without a widget.
  PressF1(Native(Field(c.field).Editor1()) != nullptr && Editor1(c.field)->isVisible()
              ? Editor1(c.field)
              : Editor1("PartNo"));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;

  const std::vector<double> expected = ServerPartNos(c.where);
  // Without this, a condition matching nothing would let two empty lists pass as equal.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(GridPartNos(GridRows()), expected);
  EXPECT_EQ(services_.Beeps, 1);
  EXPECT_NE(MemoText(W().MemoSQL).find("WHERE"), std::string::npos);
  EXPECT_EQ(MemoText(W().MemoFilter), c.description);
}

INSTANTIATE_TEST_SUITE_P(EveryType, DemoServerSearchTest, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoServerTest, AVendorPickedFromTheListFindsItsPartsWithTheirNames) {
  auto* vendors = qobject_cast<QComboBox*>(Editor1("Vendor"));
  ASSERT_NE(vendors, nullptr);
  // EXISTS keeps only vendors that have parts, and OFFSET 3 takes the fourth of them by number, so
  // the choice is the same on each run.
  const std::string name =
      PgText(Server(),
             "SELECT \"VendorName\" FROM vendors v WHERE \"VendorName\" IS NOT NULL AND "
             "EXISTS (SELECT 1 FROM parts p WHERE p.\"VendorNo\" = v.\"VendorNo\") "
             "ORDER BY \"VendorNo\" LIMIT 1 OFFSET 3");
  const int row = vendors->findText(QString::fromStdString(name));
  ASSERT_GE(row, 0) << name;
  ChooseInList(vendors, row);
  TypeInto(Editor1("Description"), "s");  // and a description starting with s
  PressF1(Editor1("Description"));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;

  const auto rows = GridRows();
  // The name is turned back into a number by a subquery, which PostgreSQL accepts here only if it
  // yields a single row, so the name must belong to one vendor.
  EXPECT_EQ(GridPartNos(rows),
            ServerPartNos("lower(\"Description\") LIKE 's%' AND \"VendorNo\" = (SELECT "
                          "\"VendorNo\" FROM vendors WHERE \"VendorName\" = '" +
                          name + "')"));
  // The vendor is known to have parts, but not that one starts with s; with no rows the loop below
  // would check nothing.
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[2], "PIPPO");
    EXPECT_EQ(row[4], name);
  }
  EXPECT_EQ(MemoText(W().MemoFilter), "Description comincia con s\nVendor name uguale a " + name);
  Save(Grab(), "server-after-search");
}

TEST_F(DemoServerTest, TheLayoutsAndTheFileButtonsWorkOnTheServer) {
  ChooseFromDropDown(W().tbAlignment, "faReport");
  EXPECT_EQ(W().Quaerix1->FieldAlignment(), TFieldAlignment::faReport);
  EXPECT_TRUE(W().faReport1->Checked());
  ChooseCondition("PartNo", "Maggiore di");
  Click(Native(W().Button1));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;

  // Layout and condition are both changed after Button1 has saved them, so the checks after
  // Button2 can pass only if loading brings the saved ones back.
  ChooseFromDropDown(W().tbAlignment, "faRight");
  ChooseCondition("PartNo", "Diverso");
  Click(Native(W().Button2));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(W().Quaerix1->FieldAlignment(), TFieldAlignment::faReport);
  EXPECT_TRUE(W().faReport1->Checked());
  EXPECT_EQ(Field("PartNo").TypeSearch(), quaerix::TTypeSearch::tsGreaterThen);
  // The file holds no password, nor anything of the connection.
  std::ifstream in(TForm1::FilterFileName());
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file.find(pgtest::Server().Dir), std::string::npos);

  // A search shows that the loaded condition is really used: parts above 1250 must come back, not
  // all parts other than 1250.
  TypeInto(Editor1("PartNo"), "1250");
  PressF1(Editor1("PartNo"));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(GridPartNos(GridRows()), ServerPartNos("\"PartNo\" > 1250"));
}

}  // namespace
}  // namespace demo::test
