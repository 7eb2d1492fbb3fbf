// Fields made from the table's columns, a field of a column the table lacks refused by its
// name, and the event after each search; on every engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineSample.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "panel/TableColumns.h"
#include "vcl/Forms.h"
#include "vcl/headless/RecordingServices.h"

namespace quaerix {
namespace {

using db::TFieldType;
using enginetest::TEngine;

// Two of the three customers are in Rome and one in Milan; the row counts in the tests below rest
// on this.
const std::vector<std::string> kCustomers = {
    "CREATE TABLE customers (CustNo INTEGER, city VARCHAR(20), Joined DATE, vip_flag BOOLEAN)",
    "INSERT INTO customers VALUES (1, 'Rome', '2020-01-02', TRUE)",
    "INSERT INTO customers VALUES (2, 'Milan', '2021-03-04', FALSE)",
    "INSERT INTO customers VALUES (3, 'Rome', '2022-05-06', FALSE)"};

class TableFieldsTest : public ::testing::TestWithParam<TEngine> {
 protected:
  // Members are built in the order of their declaration: the recorder has to exist before the
  // scope that takes it, and the tables before the form. The form is destroyed first, while the
  // database is still there. Query and panel are created with the form as their owner, so the
  // tests never delete them.
  TableFieldsTest() : tables(GetParam(), kCustomers), scope_(recorder_) {
    query = new dao::TDAOQuery(&form);
    query->SetDatabase(&tables.db);
    panel = new TQuaerix(&form);
    panel->SetParent(&form);
    panel->SetQuery(query);
    panel->SetTableName("customers");
  }
  int Rows() { return enginetest::CountRows(*query); }

  enginetest::TEngineTables tables;
  vcl::RecordingServices recorder_;
  vcl::TServicesScope scope_;
  vcl::TForm form{nullptr};
  dao::TDAOQuery* query = nullptr;
  TQuaerix* panel = nullptr;
};

TEST_P(TableFieldsTest, OneCallMakesEveryColumnAFieldAsTheEngineDescribesIt) {
  // The call returns how many fields it made, one for each column.
  EXPECT_EQ(panel->AddFieldsFromTable(), 4);
  TQuaerixFields& fields = *panel->QuaerixFields();
  ASSERT_EQ(fields.Count(), 4);
  struct Expected {
    const char* name;
    const char* caption;
    TFieldType type;
    int size;
  };
  // A size of 0 means that the size is not checked for that column.
  const Expected expected[] = {{"CustNo", "Cust No", TFieldType::ftInteger, 0},
                               {"city", "City", TFieldType::ftString, 20},
                               {"Joined", "Joined", TFieldType::ftDate, 0},
                               {"vip_flag", "Vip flag", TFieldType::ftBoolean, 0}};
  for (int i = 0; i < 4; ++i) {
    const db::TField& f = *fields.Items(i)->Field();
    SCOPED_TRACE(expected[i].name);
    // Compared without regard to letter case, because an engine may fold the names.
    EXPECT_TRUE(vcl::SameText(f.FieldName(), expected[i].name));
    // The server folds a name the definition wrote unquoted ("custno"): the caption follows
    // the name as the engine spells it.
    if (GetParam() == TEngine::SQLite) {
      EXPECT_EQ(f.DisplayLabel(), expected[i].caption);
    }
    EXPECT_EQ(f.DisplayLabel(), CaptionFromName(f.FieldName()));
    EXPECT_EQ(f.DataType(), expected[i].type);
    if (expected[i].size > 0) {
      EXPECT_EQ(f.Size(), expected[i].size);
    }
    EXPECT_TRUE(fields.Items(i)->Searcheable());
    // The field belongs to the query itself, not just to the panel's list.
    EXPECT_EQ(query->FindField(f.FieldName()), &f);
  }
  // Again: the query has every column already.
  EXPECT_EQ(panel->AddFieldsFromTable(), 0);
  EXPECT_EQ(fields.Count(), 4);

  panel->Open();
  // Item 1 is the city column; customers 1 and 3 are in Rome, hence two rows.
  fields.Items(1)->SetValue1(vcl::Variant("Rome"));
  panel->Search();
  EXPECT_EQ(Rows(), 2);
  EXPECT_NE(query->SQL().Text().find("city"), std::string::npos);
}

TEST_P(TableFieldsTest, ATableThatIsNoneOfTheDatabasesMakesNoFields) {
  panel->SetTableName("nosuch");
  EXPECT_THROW(panel->AddFieldsFromTable(), vcl::Exception);
  // The error comes before any field is made, so no partial set is left behind.
  EXPECT_EQ(panel->QuaerixFields()->Count(), 0);
}

TEST_P(TableFieldsTest, AFieldOfAColumnTheTableLacksIsRefusedByItsNameAtTheSearch) {
  panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "CustNo", TFieldType::ftInteger, 0,
                                   false);
  TQuaerixField* cty =
      panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "cty", TFieldType::ftString, 20,
                                       false);
  cty->SetSearcheable(true);
  panel->Open();  // the panel opens as before
  // Written as try and catch because the message itself is checked; the failure after Search
  // reports a search that raised nothing.
  try {
    panel->Search();
    ADD_FAILURE() << "the search ran";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "'cty' non è una colonna della tabella customers (campo della query cty)");
  }
  EXPECT_FALSE(query->Active());
  // The field mended, the search runs.
  cty->Field()->SetOrigin("customers.city");
  // Makes the next search build its statement anew. No field holds a value, so all three rows come
  // back.
  panel->SetPrepared(false);
  panel->Search();
  EXPECT_EQ(Rows(), 3);
}

TEST_P(TableFieldsTest, AfterEverySearchTheEventTellsWhetherTheStatementWasReused) {
  panel->AddFieldsFromTable();
  std::vector<bool> reused;
  panel->OnAfterSearch = [&](vcl::TObject* sender, bool r) {
    EXPECT_EQ(sender, panel);
    reused.push_back(r);
  };
  // Counts the statements prepared, as a second witness beside the flag given to the event.
  int prepares = 0;
  panel->OnPrepare = [&](vcl::TObject*, const std::string&, const std::string&) { ++prepares; };
  panel->Open();
  TQuaerixField& city = *panel->QuaerixFields()->Items(1);
  city.SetValue1(vcl::Variant("Rome"));
  panel->Search();
  // One filled value replaces another, so the statement stays as it is. The first search reports
  // false, this one true, and the count of prepares stays at 1.
  city.SetValue1(vcl::Variant("Milan"));
  panel->Search();
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(reused, (std::vector<bool>{false, true}));
  EXPECT_EQ(prepares, 1);
  // A search that fails ends before the event.
  TQuaerixField& no = *panel->QuaerixFields()->Items(0);
  // CustNo is an integer column, so this text makes the search fail; the list of events must stay
  // at two.
  no.SetValue1(vcl::Variant("abc"));
  panel->SetPrepared(false);
  EXPECT_THROW(panel->Search(), vcl::Exception);
  EXPECT_EQ(reused.size(), 2u);
}

QUAERIX_ON_EVERY_ENGINE(TableFieldsTest);

TEST(CaptionFromName, SplitsWordsAndCapitalisesTheFirst) {
  // A capital after a small letter or a digit starts a word, and in a run of capitals the last one
  // goes with the small letters after it: "IDNumber" gives "ID Number". Underscores become spaces
  // and are dropped at the ends, so "__x__" gives "X". A lone "_" would leave nothing and is
  // returned unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"PartNo", "Part No"},       {"vendor_name", "Vendor name"}, {"city", "City"},
      {"IDNumber", "ID Number"},   {"Field2Date", "Field2 Date"},  {"ID", "ID"},
      {"__x__", "X"},              {"_", "_"}};
  for (const auto& [name, caption] : cases) EXPECT_EQ(CaptionFromName(name), caption) << name;
}

}  // namespace
}  // namespace quaerix
