// The panel's worked statement over the sample database, with the dataset fields made the
// way the panel makes them (field definitions, then CreateField owned by the query).
#include <gtest/gtest.h>

#include "EngineSample.h"
#include "dao/JetLike.h"

namespace {

using db::TFieldType;

class WorkedStatement : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(WorkedStatement, RunsWithLookupAndCalculatedFieldsAndReusesTheStatement) {
  enginetest::TEngineSample s(GetParam());
  dao::TDAOQuery vendors(nullptr);
  vendors.SetDatabase(&s.db);
  vendors.SQL().SetText("SELECT * FROM vendors");
  dao::TDAOQuery q(nullptr);
  q.SetDatabase(&s.db);
  q.SQL().SetText("SELECT * FROM parts");
  q.FieldDefs().Update();
  auto add = [&](const char* name, TFieldType type, int size) {
    db::TFieldDefs& defs = q.FieldDefs();
    db::TFieldDef* def =
        defs.IndexOf(name) >= 0 ? defs.Find(name) : defs.Add(name, type, size, false);
    return def->CreateField(&q);
  };
  for (const char* name : {"PartNo", "Description", "VendorNo"}) add(name, TFieldType::ftFloat, 0);
  db::TField* vendor = add("Vendor", TFieldType::ftString, 20);
  vendor->SetFieldKind(db::TFieldKind::fkLookup);
  vendor->SetLookupDataSet(&vendors);
  vendor->SetKeyFields("VendorNo");
  vendor->SetLookupKeyFields("VendorNo");
  vendor->SetLookupResultField("VendorName");
  add("FieldDate", TFieldType::ftDateTime, 0);
  add("FieldTrueBool", TFieldType::ftBoolean, 0);
  db::TField* pippo = add("Pippo", TFieldType::ftString, 10);
  pippo->SetCalculated(true);
  EXPECT_EQ(q.FieldByName("Description")->DataType(), TFieldType::ftString);  // from the table

  q.SQL().SetText(
      "SELECT PartNo, Description, VendorNo, FieldDate, FieldTrueBool FROM parts WHERE  "
      "Description LIKE  Description1 AND VendorNo =  VendorNo1 AND FieldDate BETWEEN  "
      "FieldDate1 AND  FieldDate2 AND FieldTrueBool =  FieldTrueBool1");
  auto search = [&](const std::string& prefix, int vendorNo, bool flag) {
    q.Close();
    q.ParamByName("Description1")->SetAsString(prefix + "*");
    q.ParamByName("VendorNo1")
        ->AssignFieldValue(q.FieldByName("VendorNo"), vcl::Variant(std::to_string(vendorNo)));
    q.ParamByName("FieldDate1")
        ->AssignFieldValue(q.FieldByName("FieldDate"),
                           vcl::Variant::FromDateTime(vcl::EncodeDate(2000, 1, 1)));
    q.ParamByName("FieldDate2")
        ->AssignFieldValue(q.FieldByName("FieldDate"),
                           vcl::Variant::FromDateTime(vcl::EncodeDate(2003, 1, 1)));
    q.ParamByName("FieldTrueBool1")
        ->AssignFieldValue(q.FieldByName("FieldTrueBool"), vcl::Variant(flag));
    q.Open();
    int n = 0;
    for (; !q.Eof(); q.Next()) {
      ++n;
      EXPECT_TRUE(dao::jet::LikeMatch(prefix + "*", q.FieldByName("Description")->AsString()));
      EXPECT_EQ(q.FieldByName("VendorNo")->AsInteger(), vendorNo);
      EXPECT_EQ(q.FieldByName("FieldTrueBool")->AsBoolean(), flag);
      EXPECT_EQ(vendor->AsString(), vendorNo % 17 == 0 ? "" : sampledb::VendorName(vendorNo - 1));
    }
    return n;
  };
  // Every (vendor, flag) pair together finds every part whose description is not Null and
  // whose other columns are not Null either.
  // A prefix reads the description's index and an empty one does not: each of the two
  // forms of the statement is prepared once, and then kept, on either engine.
  const int before = q.PrepareCount();
  int total = search("Hex", 1, true);
  search("", 1, true);
  const int prepares = q.PrepareCount();
  EXPECT_EQ(prepares - before, 2);
  total = 0;
  for (int v = 1; v <= 40; ++v)
    for (bool flag : {false, true}) total += search("", v, flag);
  auto all = s.Query(
      "SELECT count(*) AS n FROM parts WHERE Description IS NOT NULL AND VendorNo IS NOT NULL AND "
      "FieldDate IS NOT NULL AND FieldTrueBool IS NOT NULL");
  all->Open();
  EXPECT_EQ(total, all->FieldByName("n")->AsInteger());
  EXPECT_EQ(q.PrepareCount(), prepares);
  EXPECT_EQ(q.RepreparedCount(), 0);
}

QUAERIX_ON_EVERY_ENGINE(WorkedStatement);

}  // namespace
