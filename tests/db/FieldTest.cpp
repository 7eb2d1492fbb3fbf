// TField on its own: names, labels, widths, kinds, values, ownership.
#include <vector>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "DbFixture.h"
#include "vcl/TypInfo.h"

namespace {

using db::TFieldKind;
using db::TFieldType;

// Clearing the label with an empty string brings the fallback back, so a caption is never blank
// just because the label was reset. "Part.No" differs from the name only by its dot, which shows
// that the label is kept as given.
TEST(Field, DisplayLabelFallsBackToTheFieldName) {
  db::TField f(nullptr);
  f.SetFieldName("PartNo");
  EXPECT_EQ(f.DisplayLabel(), "PartNo");
  f.SetDisplayLabel("Part.No");
  EXPECT_EQ(f.DisplayLabel(), "Part.No");
  f.SetDisplayLabel("");
  EXPECT_EQ(f.DisplayLabel(), "PartNo");
}

// One row of the width table: the type and size a field is given, and the width it must report
// before an explicit width is set.
struct TWidthCase {
  TFieldType type;
  int size;
  int width;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TWidthCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TWidthCase& c, std::ostream* os) {
  *os << db::FieldTypeNames()[static_cast<std::size_t>(c.type)] << " size " << c.size;
}

class DefaultWidth : public ::testing::TestWithParam<TWidthCase> {};

// An explicit width overrides the one derived from type and size. No row of the table expects 12,
// so the last check cannot pass on a default.
TEST_P(DefaultWidth, FollowsTheType) {
  db::TField f(nullptr);
  f.SetDataType(GetParam().type);
  f.SetSize(GetParam().size);
  EXPECT_EQ(f.DisplayWidth(), GetParam().width);
  f.SetDisplayWidth(12);
  EXPECT_EQ(f.DisplayWidth(), 12);
}

// A string field is as wide as its size, so 30 gives 30, and size 0 falls back to 20. The other
// types are tried with size 0 and have a width of their own, such as 18 for a date-time.
INSTANTIATE_TEST_SUITE_P(Types, DefaultWidth,
                         ::testing::Values(TWidthCase{TFieldType::ftString, 30, 30},
                                           TWidthCase{TFieldType::ftString, 0, 20},
                                           TWidthCase{TFieldType::ftFloat, 0, 10},
                                           TWidthCase{TFieldType::ftInteger, 0, 10},
                                           TWidthCase{TFieldType::ftDate, 0, 10},
                                           TWidthCase{TFieldType::ftDateTime, 0, 18},
                                           TWidthCase{TFieldType::ftBoolean, 0, 5}),
                         [](const ::testing::TestParamInfo<TWidthCase>& i) {
                           // The size is part of the name because ftString occurs twice, with 30
                           // and with 0. GoogleTest needs distinct names made of letters, digits
                           // and underscores, so the text with its space goes through CaseName.
                           return testdb::CaseName(
                               db::FieldTypeNames()[static_cast<std::size_t>(i.param.type)] + " " +
                                   std::to_string(i.param.size),
                               i.index);
                         });

// Both flags are views of the one field kind, so setting Lookup on a calculated field replaces
// that kind instead of adding to it. Clearing a flag returns the field to fkData only if the flag
// matches the current kind.
TEST(Field, CalculatedAndLookupSetTheKind) {
  db::TField f(nullptr);
  EXPECT_EQ(f.FieldKind(), TFieldKind::fkData);
  f.SetCalculated(true);
  EXPECT_EQ(f.FieldKind(), TFieldKind::fkCalculated);
  EXPECT_TRUE(f.Calculated());
  f.SetLookup(true);
  EXPECT_EQ(f.FieldKind(), TFieldKind::fkLookup);
  EXPECT_FALSE(f.Calculated());
  f.SetCalculated(false);  // not calculated: nothing to undo
  EXPECT_EQ(f.FieldKind(), TFieldKind::fkLookup);
  f.SetLookup(false);
  EXPECT_EQ(f.FieldKind(), TFieldKind::fkData);
}

// A plain data field with no dataset reads as null but refuses a value, and the error names the
// field. FAIL() is reached only when the assignment did not throw.
TEST(Field, OnlyComputedFieldsTakeValues) {
  db::TField calc(nullptr);
  calc.SetFieldName("Pippo");
  calc.SetCalculated(true);
  calc.SetAsString("PIPPO");
  EXPECT_EQ(calc.AsString(), "PIPPO");
  db::TField data(nullptr);
  data.SetFieldName("PartNo");
  EXPECT_TRUE(data.IsNull());
  try {
    data.SetAsInteger(1);
    FAIL();
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'PartNo' cannot be modified");
  }
}

TEST(Field, PublishesItsProperties) {
  db::TField f(nullptr);
  for (const char* name :
       {"FieldName", "DisplayLabel", "DisplayWidth", "Visible", "FieldKind", "Lookup", "KeyFields",
        "LookupDataSet", "LookupKeyFields", "LookupResultField", "Origin", "Size", "Required"})
    EXPECT_NE(f.ClassType().FindProp(name), nullptr) << name;
  EXPECT_EQ(f.ClassType().FindProp("LookupDataSet")->Kind, vcl::TTypeKind::tkClass);
  const vcl::TPropInfo* kind = f.ClassType().FindProp("FieldKind");
  // Ordinal 2 has to be fkLookup: the write through the type information must have the same effect
  // as SetLookup(true). Reordering TFieldKind would break this.
  kind->SetOrd(f, 2);
  EXPECT_TRUE(f.Lookup());
}

// The name tables are indexed by enum ordinal, so a name added or dropped in the middle shifts
// those after it. The sizes are asserted first, which keeps the indexing below within bounds.
TEST(FieldTypes, NamesFollowTheOrdinals) {
  const auto& t = db::FieldTypeNames();
  ASSERT_EQ(t.size(), 36u);
  EXPECT_EQ(t[static_cast<int>(TFieldType::ftString)], "ftString");
  EXPECT_EQ(t[static_cast<int>(TFieldType::ftDateTime)], "ftDateTime");
  EXPECT_EQ(t[static_cast<int>(TFieldType::ftFmtMemo)], "ftFmtMemo");
  EXPECT_EQ(t.back(), "ftGuid");
  const auto& k = db::FieldKindNames();
  ASSERT_EQ(k.size(), 5u);
  EXPECT_EQ(k[static_cast<int>(TFieldKind::fkLookup)], "fkLookup");
  EXPECT_EQ(k[static_cast<int>(TFieldKind::fkAggregate)], "fkAggregate");
}

// The field has no owner and is only attached through SetDataSet, yet the dataset lists it. Its
// destructor must take it off that list, or the dataset would keep a dangling pointer.
TEST(FieldOwnership, DestroyingAFieldTakesItOutOfItsDataSet) {
  dbtest::TDemoData d;
  auto* f = new db::TField(nullptr);
  f->SetFieldName("PartNo");
  f->SetDataSet(&d.parts);
  ASSERT_EQ(d.parts.Fields().Count(), 1);
  delete f;
  EXPECT_EQ(d.parts.Fields().Count(), 0);
}

// One field is owned by the query and dies with it; the other lives on the stack and is merely
// attached, so it must survive with its dataset reference cleared.
TEST(FieldOwnership, DestroyingADataSetFreesItsFieldsAndDetachesOthers) {
  dbtest::TDemoData d;
  auto query = std::make_unique<dao::TDAOQuery>(nullptr);
  query->SetDatabase(&d.db);
  query->SQL().SetText("SELECT * FROM parts");
  query->FieldDefs().Update();
  db::TField* owned = query->FieldDefs().Find("PartNo")->CreateField(query.get());
  db::TField foreign(nullptr);
  foreign.SetFieldName("Description");
  foreign.SetDataSet(query.get());
  // Someone who holds the owned field hears of its end.
  struct TWatcher : vcl::TComponent {
    using vcl::TComponent::TComponent;
    vcl::TComponent* gone = nullptr;
    void Notification(vcl::TComponent* c, vcl::TOperation op) override {
      if (op == vcl::TOperation::opRemove) gone = c;
    }
  } watcher(nullptr);
  owned->FreeNotification(&watcher);
  query.reset();
  // The owned field is already freed here, so the two pointers may be compared but not followed.
  EXPECT_EQ(watcher.gone, owned);
  EXPECT_EQ(foreign.DataSet(), nullptr);
}

// Whoever holds a dataset and its fields hears the dataset go first, while its fields still
// stand, and can let go of all of them at once; then each field as it goes.
TEST(FieldOwnership, ADataSetIsHeardGoingBeforeItsFields) {
  dbtest::TDemoData d;
  auto query = std::make_unique<dao::TDAOQuery>(nullptr);
  query->SetDatabase(&d.db);
  query->SQL().SetText("SELECT * FROM parts");
  query->FieldDefs().Update();
  db::TField* first = query->FieldDefs().Find("PartNo")->CreateField(query.get());
  db::TField* second = query->FieldDefs().Find("Description")->CreateField(query.get());
  struct TWatcher : vcl::TComponent {
    using vcl::TComponent::TComponent;
    // A list rather than a single pointer, since the test checks the order of the notices and that
    // each component is reported exactly once.
    std::vector<vcl::TComponent*> gone;
    void Notification(vcl::TComponent* c, vcl::TOperation op) override {
      if (op == vcl::TOperation::opRemove) gone.push_back(c);
    }
  } watcher(nullptr);
  first->FreeNotification(&watcher);
  second->FreeNotification(&watcher);
  query->FreeNotification(&watcher);
  // The address is taken before the reset because query.get() is null afterwards. It serves only
  // for the comparison.
  dao::TDAOQuery* const dataSet = query.get();
  query.reset();
  // The dataset comes first, then its fields in reverse order of creation: Description before
  // PartNo.
  EXPECT_EQ(watcher.gone, (std::vector<vcl::TComponent*>{dataSet, second, first}));
}

// The field does not own its lookup dataset, so it has to hear of the destruction and drop the
// pointer, or a later lookup would follow a dangling one.
TEST(FieldOwnership, DestroyingTheLookupDataSetClearsTheReference) {
  dbtest::TDemoData d;
  auto lookup = std::make_unique<dao::TDAOQuery>(nullptr);
  db::TField f(nullptr);
  f.SetLookupDataSet(lookup.get());
  lookup.reset();
  EXPECT_EQ(f.LookupDataSet(), nullptr);
}

}  // namespace
