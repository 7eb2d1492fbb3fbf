// A lookup field's chosen key is compared with the key column as the lookup list holds it:
// neither its text form nor the regional number format takes part.
#include <gtest/gtest.h>

#include <string>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace quaerix {
namespace {

using test::PanelRig;
using test::QueryRows;
using vcl::Variant;

// The parts of one table over a lookup table of the given key type, searched through the
// lookup field for the record whose looked-up name is Name.
struct LookupSearch {
  LookupSearch(enginetest::TEngine engine, const std::string& keyType, const std::string& rows,
               const std::string& keys)
      : saved(vcl::FormatSettings()), rig(engine) {
    // Both tables get the same key type, so a test's keyType decides how the key is stored in
    // items and in owners alike. The tables must exist before Bind names items as the table to
    // search.
    rig.Exec("CREATE TABLE items (ItemNo FLOAT, OwnerKey " + keyType +
             "); CREATE TABLE owners (OwnerKey " + keyType +
             ", OwnerName VARCHAR(40)); INSERT INTO items VALUES " + rows +
             "; INSERT INTO owners VALUES " + keys);
    owners = new dao::TDAOQuery(rig.form);
    owners->SetDatabase(rig.database);
    owners->SQL().SetText("SELECT * FROM owners");
    rig.Bind("items");
    TQuaerixFields& fields = *rig.panel->QuaerixFields();
    fields.AddField(db::TFieldKind::fkData, "ItemNo", db::TFieldType::ftFloat, 0, false);
    fields.AddField(db::TFieldKind::fkData, "OwnerKey", db::TFieldType::ftString, 20, false);
    // Owner is no column of items. The condition falls on the key column instead, which is why the
    // tests look for a parameter called OwnerKey1.
    owner = fields.AddField(db::TFieldKind::fkLookup, "Owner", db::TFieldType::ftString, 20, false);
    owner->Field()->SetLookup(true);
    owner->Field()->SetLookupDataSet(owners);
    // KeyFields names the column in items, LookupKeyFields its partner in owners. OwnerName
    // supplies the text a person picks from.
    owner->Field()->SetKeyFields("OwnerKey");
    owner->Field()->SetLookupKeyFields("OwnerKey");
    owner->Field()->SetLookupResultField("OwnerName");
    owner->SetSearcheable(true);
    rig.panel->Open();
  }
  ~LookupSearch() { vcl::FormatSettings() = saved; }

  // Chooses the owner by its name as a person does, searches, and gives the item numbers.
  std::vector<double> Search(const std::string& name) {
    auto* combo = dynamic_cast<vcl::TComboBox*>(owner->Editor1());
    const int index = combo->Items().IndexOf(name);
    // A googletest ASSERT needs a function returning void, so a name that is not in the list is
    // reported with EXPECT here.
    EXPECT_GE(index, 0) << name;
    combo->UserSelect(index);
    rig.panel->Search();
    std::vector<double> nos;
    for (rig.query->First(); !rig.query->Eof(); rig.query->Next())
      nos.push_back(rig.query->FieldByName("ItemNo")->AsFloat());
    return nos;
  }
  // Runs the condition with its literal straight on the database file, past the panel, as the
  // yardstick for Search. std::stod goes by the C locale, so a DecimalSeparator set through
  // FormatSettings does not touch it.
  std::vector<double> Direct(const std::string& where) {
    std::vector<double> nos;
    for (const auto& row : QueryRows(rig.dbPath, "SELECT ItemNo FROM items WHERE " + where))
      nos.push_back(std::stod(row[0]));
    return nos;
  }

  vcl::TFormatSettings saved;
  PanelRig rig;
  dao::TDAOQuery* owners = nullptr;
  TQuaerixField* owner = nullptr;
};

class LookupKey : public ::testing::TestWithParam<enginetest::TEngine> {};

// The three keys share the word Acme: a key cut at its blank or comma would become 'Acme' and find
// item 1 instead of 2 or 3.
TEST_P(LookupKey, TextKeyWithABlankIsComparedWhole) {
  LookupSearch s(GetParam(), "VARCHAR(20)", "(1, 'Acme'), (2, 'Acme Corp'), (3, 'Acme, Inc')",
                 "('Acme', 'Acme the first'), ('Acme Corp', 'Acme the second'), "
                 "('Acme, Inc', 'Acme the third')");
  EXPECT_EQ(s.Search("Acme the second"), s.Direct("OwnerKey = 'Acme Corp'"));
  EXPECT_EQ(s.Direct("OwnerKey = 'Acme Corp'"), (std::vector<double>{2}));
  EXPECT_EQ(s.Search("Acme the third"), s.Direct("OwnerKey = 'Acme, Inc'"));
  EXPECT_EQ(s.Direct("OwnerKey = 'Acme, Inc'"), (std::vector<double>{3}));
  EXPECT_TRUE(
      s.rig.query->Params().ParamByName("OwnerKey1")->Value().Identical(Variant("Acme, Inc")));
}

TEST_P(LookupKey, NumberKeyKeepsItsFractionWithACommaDecimalSeparator) {
  // Set before the fixture is built, so the lookup list is filled and searched under the comma. As
  // text the key 10.5 would now read 10,5; the parameter must still hold the number 10.5.
  vcl::FormatSettings().DecimalSeparator = ',';
  LookupSearch s(GetParam(), "FLOAT", "(1, 10), (2, 10.5), (3, 10), (4, 11)",
                 "(10, 'Ten'), (10.5, 'Ten and a half'), (11, 'Eleven')");
  EXPECT_EQ(s.Search("Ten and a half"), s.Direct("OwnerKey = 10.5"));
  EXPECT_EQ(s.Direct("OwnerKey = 10.5"), (std::vector<double>{2}));
  EXPECT_TRUE(s.rig.query->Params().ParamByName("OwnerKey1")->Value().Identical(Variant(10.5)));
  // Key 10 belongs to items 1 and 3, so a fraction lost from 10.5 would show up as these two rows.
  EXPECT_EQ(s.Search("Ten"), s.Direct("OwnerKey = 10"));
  EXPECT_EQ(s.Direct("OwnerKey = 10"), (std::vector<double>{1, 3}));
}

QUAERIX_ON_EVERY_ENGINE(LookupKey);

}  // namespace
}  // namespace quaerix
