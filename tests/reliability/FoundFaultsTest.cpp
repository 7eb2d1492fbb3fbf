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
