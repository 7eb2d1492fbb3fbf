// A value that switches between empty and filled makes the next search build its statement
// again, whatever route it came by: typed, written by code into any kind of editor, or
// left behind by an editor that was made again. The rows found are those of the same query
// written with the values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using test::QueryRows;
using vcl::Variant;
namespace hl = vcl::headless;

class ValueRouteTest : public test::PanelFixture {
 protected:
  ValueRouteTest() {
    // The part number first, so that every row found can be told by it.
    Fields().AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0, false);
  }
  std::vector<std::string> Search() {
    Panel().Search();
    std::vector<std::string> nos;
    for (const auto& row : rig.ResultRows()) nos.push_back(row[0]);
    return nos;
  }
  std::vector<std::string> Direct(const std::string& where) {
    std::vector<std::string> nos;
    for (const auto& row : QueryRows(rig.dbPath, "SELECT PartNo FROM parts" + where))
      nos.push_back(vcl::FloatToStr(std::stod(row[0])));
    return nos;
  }
};

TEST_F(ValueRouteTest, EmptyingAPickerByCodeDropsItsCondition) {
  TQuaerixField& date = AddData("FieldDate", db::TFieldType::ftDateTime);
  Panel().Open();
  date.SetValue1(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 15)));
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(Search(), Direct(" WHERE FieldDate >= '2001-03-15' AND FieldDate <= "
                             "'2001-03-15 23:59:59'"));
  date.SetValue1(Variant::Null());
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_TRUE(date.LastValue1().IsNull());
  EXPECT_EQ(Search(), Direct(""));
  EXPECT_EQ(Direct("").size(), 7u);
}

TEST_F(ValueRouteTest, FillingALookupByCodeAfterASearchRestrictsIt) {
  Fields().AddField(db::TFieldKind::fkData, "VendorNo", db::TFieldType::ftFloat, 0, false);
  TQuaerixField& vendor = AddVendorLookup();
  Panel().Open();
  EXPECT_EQ(Search(), Direct(""));
  vendor.SetValue1(Variant(20.0));  // Alpha
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_TRUE(vendor.LastValue1().Identical(Variant(20.0)));
  EXPECT_EQ(Search(), Direct(" WHERE VendorNo = 20"));
  EXPECT_EQ(Direct(" WHERE VendorNo = 20").size(), 2u);
  // From one key to another the statement stays.
  vendor.SetValue1(Variant(30.0));
  EXPECT_TRUE(Panel().Prepared());
  EXPECT_EQ(Search(), Direct(" WHERE VendorNo = 30"));
}

TEST_F(ValueRouteTest, SecondPickerByCodeOpensAndClosesTheRange) {
  TQuaerixField& date = AddData("FieldDate", db::TFieldType::ftDateTime, 0, TTypeSearch::tsBetween);
  Panel().Open();
  date.SetValue1(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 1)));
  EXPECT_EQ(Search(), Direct(" WHERE FieldDate > '2001-03-01 23:59:59'"));
  date.SetValue2(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 15)));
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(Search(), Direct(" WHERE FieldDate BETWEEN '2001-03-01' AND '2001-03-15 23:59:59'"));
  date.SetValue2(Variant::Null());
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(Search(), Direct(" WHERE FieldDate > '2001-03-01 23:59:59'"));
}

// An editor made again starts empty, and so does what the panel remembers of it: typing
// into it after a search restricts the field.
TEST_F(ValueRouteTest, TypingIntoARebuiltEditorRestrictsTheField) {
  TQuaerixField& description = AddData("Description", db::TFieldType::ftString, 30);
  Panel().Open();
  ASSERT_TRUE(hl::Focus(*Edit1(description)));
  ASSERT_TRUE(hl::Type(*Edit1(description), "Bolt"));
  EXPECT_EQ(Search(), Direct(" WHERE Description = 'Bolt'"));

  description.SetSearcheable(false);
  description.SetSearcheable(true);  // a new, empty edit box
  EXPECT_TRUE(description.LastValue1().IsNull());
  EXPECT_EQ(Search(), Direct(""));
  ASSERT_TRUE(hl::Type(*Edit1(description), "Screw"));
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(Search(), Direct(" WHERE Description = 'Screw'"));
  EXPECT_EQ(Direct(" WHERE Description = 'Screw'").size(), 1u);
}

TEST_F(ValueRouteTest, TypingIntoARebuiltSecondEditorClosesTheRange) {
  TQuaerixField& no = AddData("PartNo", db::TFieldType::ftFloat, 0, TTypeSearch::tsBetween);
  Panel().Open();
  ASSERT_TRUE(hl::Focus(*Edit1(no)));
  ASSERT_TRUE(hl::Type(*Edit1(no), "2"));
  ASSERT_TRUE(hl::Focus(*Edit2(no)));
  ASSERT_TRUE(hl::Type(*Edit2(no), "4"));
  EXPECT_EQ(Search(), Direct(" WHERE PartNo BETWEEN 2 AND 4"));

  no.SetTypeSearch(TTypeSearch::tsEgualTo);  // the second editor goes with its value
  EXPECT_TRUE(no.LastValue2().IsNull());
  EXPECT_EQ(Search(), Direct(" WHERE PartNo = 2"));
  no.SetTypeSearch(TTypeSearch::tsBetween);  // and comes back empty
  EXPECT_EQ(Search(), Direct(" WHERE PartNo > 2"));
  ASSERT_TRUE(hl::Focus(*Edit2(no)));
  ASSERT_TRUE(hl::Type(*Edit2(no), "4"));
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(Search(), Direct(" WHERE PartNo BETWEEN 2 AND 4"));
}

}  // namespace
}  // namespace quaerix
