// Faults the soak found, each shown by the smallest sequence that hits it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "reliability/PanelInvariants.h"
#include "support/panel/PanelRig.h"
#include "vcl/Keys.h"
#include "vcl/StdCtrls.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

namespace hl = vcl::headless;
using db::TFieldKind;
using db::TFieldType;

std::vector<std::string> Problems(const test::PanelRig& rig) {
  reliability::TInvariantContext c;
  reliability::AddLiveFields(*rig.query, c);
  reliability::AddLiveFields(*rig.vendors, c);
  c.DatabasePath = rig.dbPath;
  return reliability::CheckPanel(*rig.panel, c);
}

// A field added while the query is open on its default fields gets one of those, and the
// next search closes the query, which destroys them: the field's editor goes while the
// search key pressed in it is still being handled.
TEST(FoundFaultsTest, SearchKeyInAnEditorThatTheSearchDestroys) {
  test::PanelRig rig;
  rig.Bind();
  rig.panel->SetSearchKey(vcl::VK_F1);
  rig.panel->Open();
  rig.panel->Search();  // no filter fields: the query opens on default fields
  TQuaerixField* f = rig.panel->QuaerixFields()->AddField(TFieldKind::fkData, "Description",
                                                          TFieldType::ftString, 30, false);
  f->SetSearcheable(true);
  auto* editor = dynamic_cast<vcl::TCustomEdit*>(f->Editor1());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(hl::Focus(*editor));
  ASSERT_TRUE(hl::Type(*editor, "b"));

  EXPECT_TRUE(hl::PressKey(*editor, vcl::VK_F1));

  EXPECT_EQ(f->Field(), nullptr);
  EXPECT_EQ(f->Editor1(), nullptr);
  EXPECT_TRUE(rig.query->Active());
  EXPECT_EQ(Problems(rig), std::vector<std::string>{});
}

// A filter field added after a search brings a new dataset field; the statement made
// before it does not list it, so the next search must make a new one.
TEST(FoundFaultsTest, FieldAddedAfterASearchGetsANewStatement) {
  test::PanelRig rig;
  rig.Bind();
  TQuaerixField* partNo = rig.panel->QuaerixFields()->AddField(TFieldKind::fkData, "PartNo",
                                                               TFieldType::ftFloat, 0, false);
  partNo->SetSearcheable(true);
  partNo->SetTypeSearch(TTypeSearch::tsLessThen);
  rig.panel->Open();
  auto* editor = dynamic_cast<vcl::TCustomEdit*>(partNo->Editor1());
  ASSERT_TRUE(hl::Focus(*editor));
  ASSERT_TRUE(hl::Type(*editor, "3"));
  rig.panel->Search();
  ASSERT_EQ(rig.ResultRows().size(), 2u);

  rig.panel->QuaerixFields()->AddField(TFieldKind::fkData, "Description", TFieldType::ftString, 30,
                                       false);
  rig.panel->Search();

  EXPECT_EQ(rig.ResultRows(),
            (std::vector<std::vector<std::string>>{{"1", "Bolt"}, {"2", "bolt nut"}}));
}

}  // namespace
}  // namespace quaerix

namespace quaerix {
namespace {

// Columns named with a blank or a quote: the statement writes them in brackets and names
// their parameters with "_" for what is no name's character, so each search finds its rows
// on both engines; written as they stood, "my col = my col1" failed with "Parameter 'my
// col1' not found".
class OddColumnNames : public ::testing::TestWithParam<enginetest::TEngine> {};

TEST_P(OddColumnNames, AreSearchedLikeAnyOther) {
  test::PanelRig rig(GetParam());
  rig.Exec("CREATE TABLE odd (\"my col\" VARCHAR(20), \"it's\" VARCHAR(20), \"my_col1\" VARCHAR(20))");
  rig.Exec("INSERT INTO odd VALUES ('Bolt', 'nut', 'x')");
  rig.Exec("INSERT INTO odd VALUES ('Gear', NULL, 'y')");
  rig.Bind("odd");
  for (const char* name : {"my col", "it's", "my_col1"}) {
    TQuaerixField* f = rig.panel->QuaerixFields()->AddField(TFieldKind::fkData, name,
                                                            TFieldType::ftString, 20, false);
    f->SetSearcheable(true);
  }
  rig.panel->Open();
  TQuaerixFields& fields = *rig.panel->QuaerixFields();
  const auto emptyAll = [&] {
    for (int i = 0; i < fields.Count(); ++i) {
      fields.Items(i)->SetTypeSearch(TTypeSearch::tsEgualTo);
      fields.Items(i)->SetValue1(vcl::Variant::Null());
    }
  };
  struct Step {
    int field;
    TTypeSearch search;
    const char* value;
    std::size_t rows;
  };
  for (const Step& s : {Step{0, TTypeSearch::tsEgualTo, "bolt", 1},
                        Step{0, TTypeSearch::tsContaining, "e", 1},
                        Step{1, TTypeSearch::tsIsNull, nullptr, 1},
                        Step{1, TTypeSearch::tsStartingWith, "N", 1},
                        Step{2, TTypeSearch::tsDifferent, "x", 1}}) {
    SCOPED_TRACE(fields.Items(s.field)->Field()->FieldName());
    emptyAll();
    fields.Items(s.field)->SetTypeSearch(s.search);
    if (s.value != nullptr) fields.Items(s.field)->SetValue1(vcl::Variant(s.value));
    ASSERT_NO_THROW(rig.panel->Search()) << rig.query->SQL().Text();
    EXPECT_EQ(rig.ResultRows().size(), s.rows) << rig.query->SQL().Text();
  }
  // Both at once: two parameters, one per column.
  emptyAll();
  fields.Items(0)->SetTypeSearch(TTypeSearch::tsEgualTo);
  fields.Items(0)->SetValue1(vcl::Variant("Bolt"));
  fields.Items(2)->SetTypeSearch(TTypeSearch::tsEgualTo);
  fields.Items(2)->SetValue1(vcl::Variant("x"));
  ASSERT_NO_THROW(rig.panel->Search()) << rig.query->SQL().Text();
  EXPECT_EQ(rig.ResultRows(), (std::vector<std::vector<std::string>>{{"Bolt", "nut", "x"}}));
}

QUAERIX_ON_EVERY_ENGINE(OddColumnNames);

}  // namespace
}  // namespace quaerix
