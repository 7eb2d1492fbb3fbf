// Lookup fields through their cache, and calculated fields through OnCalcFields, set up as
// the demonstration sets them.
#include <gtest/gtest.h>

#include "DbFixture.h"

namespace {

using db::TFieldKind;
using db::TFieldType;

// Extends the sample data with three plain fields, a lookup field and a calculated one, all made
// before parts is opened. The fields belong to parts, so the two raw pointers are valid only as
// long as it keeps them.
struct TDemoFields : dbtest::TDemoData {
  TDemoFields() {
    // Update has to come first, as the Find calls below are dereferenced without a check and need
    // the statement's columns to be defined.
    parts.FieldDefs().Update();
    for (const char* name : {"PartNo", "Description", "VendorNo"})
      parts.FieldDefs().Find(name)->CreateField(&parts);
    vendor = parts.FieldDefs().Add("Vendor", TFieldType::ftString, 20)->CreateField(&parts);
    vendor->SetFieldKind(TFieldKind::fkLookup);
    vendor->SetLookupDataSet(&vendors);
    // The VendorNo of the current part is matched with VendorNo in vendors, and the VendorName
    // found there becomes the value.
    vendor->SetKeyFields("VendorNo");
    vendor->SetLookupKeyFields("VendorNo");
    vendor->SetLookupResultField("VendorName");
    pippo = parts.FieldDefs().Add("Pippo", TFieldType::ftString, 10)->CreateField(&parts);
    pippo->SetCalculated(true);
    parts.OnCalcFields = [](db::TDataSet* ds) {
      // The name is found without regard to case, so "PIPPO" reaches the field Pippo. Part 1000
      // gets "P1000".
      ds->FieldByName("PIPPO")->SetAsString("P" + ds->FieldByName("PartNo")->AsString());
    };
  }
  db::TField* vendor = nullptr;
  db::TField* pippo = nullptr;
};

// Vendor numbers start at 1 and the builder's indexes at 0. Number 17 has index 16, and 16 % 17 is
// 16, so an empty name is expected; among 40 vendors the same holds for number 34.
std::string ExpectedVendor(const db::TField& vendorNo) {
  if (vendorNo.IsNull()) return "";
  const int index = vendorNo.AsInteger() - 1;
  return index % 17 == 16 ? "" : sampledb::VendorName(index);  // the builder's unnamed vendors
}

TEST(LookupFields, ShowTheLookupDataSetsValueAndReadItOnce) {
  TDemoFields d;
  d.parts.Open();
  int rows = 0, named = 0;
  for (; !d.parts.Eof(); d.parts.Next()) {
    ++rows;
    const std::string expected = ExpectedVendor(*d.parts.FieldByName("VendorNo"));
    EXPECT_EQ(d.vendor->AsString(), expected) << "record " << rows;
    EXPECT_EQ(d.vendor->IsNull(), expected.empty());
    if (!expected.empty()) ++named;
  }
  EXPECT_EQ(rows, 300);
  // Guards against a run in which nearly all expected names are empty and the comparisons prove
  // little.
  EXPECT_GT(named, 250);
  // 300 records, one walk of the 40 vendors.
  EXPECT_EQ(d.vendors.RowsFetched(), 40);
  EXPECT_FALSE(d.vendors.Active());  // closed before, closed again
}

// Each open walks the 40 vendors once, and the count of fetched rows runs on across opens: 40 + 40
// = 80. The second read within one open adds nothing.
TEST(LookupFields, ACacheLivesForOneOpenOfTheMainDataSet) {
  TDemoFields d;
  d.parts.Open();
  (void)d.vendor->Value();
  d.parts.Close();
  d.parts.Open();
  (void)d.vendor->Value();
  (void)d.vendor->Value();
  EXPECT_EQ(d.vendors.RowsFetched(), 80);
}

TEST(LookupFields, AnOpenLookupDataSetStaysOpen) {
  TDemoFields d;
  d.vendors.Open();
  d.parts.Open();
  // Fails only if the first part has a vendor number but the lookup yields null.
  EXPECT_FALSE(d.vendor->IsNull() && !d.parts.FieldByName("VendorNo")->IsNull());
  EXPECT_TRUE(d.vendors.Active());
}

TEST(LookupFields, WithoutALookupDataSetTheValueIsNull) {
  TDemoFields d;
  d.vendor->SetLookupDataSet(nullptr);
  d.parts.Open();
  EXPECT_TRUE(d.vendor->IsNull());
}

// The wrong name is reported when the value is read, not when it is set or when parts is opened.
// The failed read must also leave vendors closed, as it was before.
TEST(LookupFields, AWrongResultFieldNamesIt) {
  TDemoFields d;
  d.vendor->SetLookupResultField("Nope");
  d.parts.Open();
  try {
    (void)d.vendor->Value();
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Nope' not found");
  }
  EXPECT_FALSE(d.vendors.Active());
}

TEST(CalculatedFields, AreSetPerRecordByTheEvent) {
  TDemoFields d;
  d.parts.Open();
  EXPECT_EQ(d.pippo->AsString(), "P1000");
  d.parts.Next();
  EXPECT_EQ(d.pippo->AsString(), "P1001");
  d.parts.OnCalcFields = nullptr;
  d.parts.Next();
  EXPECT_TRUE(d.pippo->IsNull());  // emptied for each record
}

TEST(CalculatedFields, TheEventRunsWhileTheDataSetHasOne) {
  TDemoFields d;
  int calls = 0;
  // Replaces the fixture's handler, which would look for the field Pippo after its deletion below.
  d.parts.OnCalcFields = [&](db::TDataSet*) { ++calls; };
  d.parts.Open();
  EXPECT_EQ(calls, 1);
  // Deleting the field takes it out of parts; d.pippo must not be used from here on.
  delete d.pippo;  // the only calculated field
  d.parts.Next();
  EXPECT_EQ(calls, 1);
  // A field made calculated while the dataset is open takes part from the next record.
  d.vendor->SetCalculated(true);
  d.parts.Next();
  EXPECT_EQ(calls, 2);
  d.vendor->SetCalculated(false);
  d.parts.Next();
  EXPECT_EQ(calls, 2);
}

}  // namespace
