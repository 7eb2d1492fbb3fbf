// A host whose editor events rebuild the filter fields while a choice from the condition
// menu is being carried out: the field, its button and its editors are gone when the
// handler returns, and nothing may touch them afterwards (run under the asan preset).
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/Menus.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using db::TFieldType;
using vcl::Variant;

enum class THostEvent { Enter, Exit, Change };

struct RebuildCase {
  const char* name;
  THostEvent event;
  const char* choice;
  bool focusOwnEditor = false;  // the field's own editor holds the focus when the menu opens
};

class HostRebuildTest : public test::PanelFixture,
                        public ::testing::WithParamInterface<RebuildCase> {
 protected:
  // The host's answer to the event: the fields are made anew, once.
  void RebuildFields() {
    if (rebuilt) return;
    rebuilt = true;
    Fields().Clear();
    AddData("PartNo", TFieldType::ftFloat, 10);
    AddData("Description", TFieldType::ftString, 10);
  }
  bool rebuilt = false;
};

TEST_P(HostRebuildTest, TheChoiceEndsWithTheRebuiltFieldsAndTouchesNoneOfTheOldOnes) {
  const RebuildCase& c = GetParam();
  TQuaerixField& other = AddData("PartNo", TFieldType::ftFloat, 10);
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  Panel().Open();
  f.SetValue1(Variant("abc"));
  // The exit that matters is the other editor's, left when the choice focuses this one,
  // or this one's, left when a null test hides it.
  ASSERT_TRUE(vcl::headless::Focus(c.focusOwnEditor ? *f.Editor1() : *other.Editor1()));
  auto rebuild = [this](vcl::TObject*, TQuaerixField*) { RebuildFields(); };
  if (c.event == THostEvent::Enter) Panel().OnControlEnter = rebuild;
  if (c.event == THostEvent::Exit) Panel().OnControlExit = rebuild;
  if (c.event == THostEvent::Change) Panel().OnControlChange = rebuild;

  const std::string choice = c.choice;
  rig.services.PopupChoice = [choice](const std::vector<vcl::TMenuItem*>& items) {
    for (vcl::TMenuItem* item : items)
      if (item->Caption() == choice) return item;
    return static_cast<vcl::TMenuItem*>(nullptr);
  };
  EXPECT_TRUE(vcl::headless::Click(*f.ConditionButton()));

  EXPECT_TRUE(rebuilt);
  ASSERT_EQ(Fields().Count(), 2);
  for (int i = 0; i < Fields().Count(); ++i) {
    const TQuaerixField& now = *Fields().Items(i);
    ASSERT_NE(now.ConditionButton(), nullptr);
    EXPECT_FALSE(now.ConditionButton()->Down());
    EXPECT_EQ(now.TypeSearch(), TTypeSearch::tsEgualTo);
    EXPECT_TRUE(now.GetValue1().IsNull());
  }
  // The menu let go of the button that opened it when the button went.
  EXPECT_EQ(Panel().ConditionMenu()->PopupComponent(), nullptr);
  EXPECT_TRUE(rig.services.MessageBoxes.empty());
}

const RebuildCase rebuildCases[] = {
    {"TypeOnEnter", THostEvent::Enter, "Compreso"},
    {"TypeOnExit", THostEvent::Exit, "Compreso"},
    {"SameTypeOnEnter", THostEvent::Enter, "Uguale a"},
    {"ClearOnEnter", THostEvent::Enter, "Pulisci campo"},
    {"ClearOnExit", THostEvent::Exit, "Pulisci campo"},
    {"ClearOnChange", THostEvent::Change, "Pulisci campo"},
    {"NullTestOnExit", THostEvent::Exit, "Non contiene valore", true},
};
INSTANTIATE_TEST_SUITE_P(Choices, HostRebuildTest, ::testing::ValuesIn(rebuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ConditionButtonTest : public test::PanelFixture {};

// The button looks pressed while the menu is open and is let up before the chosen item
// runs, so a choice that rebuilds the fields finds no button of its own still held down.
TEST_F(ConditionButtonTest, IsReleasedBeforeTheChosenItemRuns) {
  TQuaerixField& other = AddData("PartNo", TFieldType::ftFloat, 10);
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  Panel().Open();
  ASSERT_TRUE(vcl::headless::Focus(*other.Editor1()));
  bool downWhileOpen = false;
  rig.services.PopupChoice = [&](const std::vector<vcl::TMenuItem*>& items) {
    downWhileOpen = f.ConditionButton()->Down();
    return items.front();
  };
  bool downWhileChosen = true;
  Panel().OnControlEnter = [&](vcl::TObject*, TQuaerixField* field) {
    downWhileChosen = field->ConditionButton()->Down();
  };
  EXPECT_TRUE(vcl::headless::Click(*f.ConditionButton()));
  EXPECT_TRUE(downWhileOpen);
  EXPECT_FALSE(downWhileChosen);
  EXPECT_TRUE(f.Editor1()->Focused());
}

}  // namespace
}  // namespace quaerix
