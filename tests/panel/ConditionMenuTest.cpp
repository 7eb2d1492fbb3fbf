// The condition menu a field's button opens: the items offered for each kind of field,
// their check marks, where it opens, and what choosing an item does.
#include <functional>
#include <string>
#include <vector>

#include "panel/PanelFixture.h"
#include "vcl/Menus.h"
#include "vcl/headless/HeadlessWidgetSet.h"

namespace quaerix {
namespace {

using db::TFieldType;
using test::PanelFixture;
using vcl::Variant;

// Opens the condition menu by clicking a field's button, with the pop-up replaced by a callback
// that picks an item by caption or dismisses the menu. OpenMenu installs that callback, clicks,
// and returns the captions that the pop-up recorded as offered. The panel has one menu for its
// fields, so check marks and enabled states read through Item describe the field whose button was
// used last. The clicked button also stays behind as the menu's popup component, which is how a
// later choice finds its field.
const std::vector<std::string> kAllTypes = {"Uguale a", "Maggiore di",         "Minore di",
                                            "Compreso", "Comincia con",        "Contiene",
                                            "Diverso",  "Non contiene valore", "Contiene valore"};
// Numbers and dates lack the two text searches, "Comincia con" and "Contiene".
const std::vector<std::string> kNumberTypes = {
    "Uguale a", "Maggiore di",         "Minore di",      "Compreso",
    "Diverso",  "Non contiene valore", "Contiene valore"};
const std::vector<std::string> kFewTypes = {"Uguale a", "Non contiene valore", "Contiene valore"};

// The left side is taken by value, so the shared constant is copied and not extended. For example,
// kFewTypes plus a separator and "Pulisci campo" gives five captions.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ConditionMenuTest : public PanelFixture {
 protected:
  // Clicks the field's button; Choose picks among the items offered (none: dismissed).
  std::vector<std::string> OpenMenu(TQuaerixField& f, const std::string& choose = "") {
    // The callback stays installed after OpenMenu returns, so choose is captured by copy; a
    // reference to it would dangle.
    rig.services.PopupChoice = [this, choose](const std::vector<vcl::TMenuItem*>& items) {
      // Read inside the callback because the button looks pressed only while the menu is open.
      pressedWhileOpen = ConditionButtonOpened()->Down();
      for (vcl::TMenuItem* item : items)
        if (item->Caption() == choose) return item;
      // The cast gives both return statements the same type, which a lambda without a declared
      // return type requires. The default empty choice matches no caption and ends here, as a
      // dismissal.
      return static_cast<vcl::TMenuItem*>(nullptr);
    };
    // Must be set before the click, since the callback reads it during the click.
    opened = f.ConditionButton();
    EXPECT_TRUE(vcl::headless::Click(*opened));
    std::vector<std::string> captions;
    if (rig.services.Popups.empty()) return captions;
    // Takes the latest record, because one test may open the menu several times.
    for (vcl::TMenuItem* item : rig.services.Popups.back().Items)
      captions.push_back(item->Caption());
    return captions;
  }
  vcl::TSpeedButton* ConditionButtonOpened() const { return opened; }
  // Indexes the full menu of thirteen items, including those not offered, unlike the captions from
  // OpenMenu.
  vcl::TMenuItem& Item(int index) { return *Panel().ConditionMenu()->Items().Items(index); }

  vcl::TSpeedButton* opened = nullptr;
  bool pressedWhileOpen = false;
};

// make receives the base fixture because MenuItemsTest is itself parameterised with this struct
// and can only be defined after it. fill selects whether a value is entered, which decides if the
// clear item is expected in offered.
struct MenuCase {
  const char* name;
  std::function<TQuaerixField&(ConditionMenuTest&)> make;
  bool fill;  // give the field a value before opening the menu
  std::vector<std::string> offered;
};

// The row lambdas stand outside the class, so the inherited protected helpers they call are made
// public here.
class MenuItemsTest : public ConditionMenuTest, public ::testing::WithParamInterface<MenuCase> {
 public:
  using ConditionMenuTest::AddData;
  using ConditionMenuTest::AddVendorLookup;
  using ConditionMenuTest::Panel;
};

TEST_P(MenuItemsTest, OffersTheItemsOfItsKindOfField) {
  const MenuCase& c = GetParam();
  TQuaerixField& f = c.make(*this);
  Panel().Open();
  if (c.fill) {
    // Lookup is asked first because such a field also has a data type of its own, and its value
    // has to be a key from its pairs.
    if (f.Field()->Lookup())
      f.SetValue1(Variant(20));
    else if (f.Field()->DataType() == TFieldType::ftBoolean)
      f.SetValue1(Variant(true));
    else if (f.Field()->DataType() == TFieldType::ftDateTime)
      f.SetValue2(Variant::FromDateTime(vcl::EncodeDate(2001, 3, 1)));
    else
      f.SetValue1(Variant("7"));
  }
  EXPECT_EQ(OpenMenu(f), c.offered);
  // The case item: shown for plain fields, never enabled here, checked for case sensitivity.
  EXPECT_FALSE(Item(10).Enabled());
  // Lookup and boolean fields show the case item unchecked, while the other kinds show their
  // default, which is case sensitive.
  const bool plain = !f.Field()->Lookup() && f.Field()->DataType() != TFieldType::ftBoolean;
  EXPECT_EQ(Item(10).Checked(), plain);
}

const MenuCase menuCases[] = {
    {"String",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       // The cast is valid because the test body passes itself, a MenuItemsTest, to make.
       return static_cast<MenuItemsTest&>(t).AddData("Description", TFieldType::ftString, 10);
     },
     false, kAllTypes + std::vector<std::string>{"-", "Maiuscole/minuscole"}},
    {"Number",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       return static_cast<MenuItemsTest&>(t).AddData("PartNo", TFieldType::ftFloat, 10);
     },
     false, kNumberTypes + std::vector<std::string>{"-", "Maiuscole/minuscole"}},
    {"Date",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       // The between search gives the field its second editor, which the filled variant of this
       // row writes to.
       return static_cast<MenuItemsTest&>(t).AddData("FieldDate", TFieldType::ftDateTime, 10,
                                                     TTypeSearch::tsBetween);
     },
     false, kNumberTypes + std::vector<std::string>{"-", "Maiuscole/minuscole"}},
    {"Lookup",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       return static_cast<MenuItemsTest&>(t).AddVendorLookup();
     },
     false, kFewTypes},
    {"Boolean",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       return static_cast<MenuItemsTest&>(t).AddData("FieldTrueBool", TFieldType::ftBoolean, 3);
     },
     false, kFewTypes},
    {"StringFilled",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       return static_cast<MenuItemsTest&>(t).AddData("Description", TFieldType::ftString, 10);
     },
     true, kAllTypes + std::vector<std::string>{"-", "Maiuscole/minuscole", "-", "Pulisci campo"}},
    {"DateSecondFilled",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       return static_cast<MenuItemsTest&>(t).AddData("FieldDate", TFieldType::ftDateTime, 10,
                                                     TTypeSearch::tsBetween);
     },
     true,
     kNumberTypes + std::vector<std::string>{"-", "Maiuscole/minuscole", "-", "Pulisci campo"}},
    {"LookupFilled",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       return static_cast<MenuItemsTest&>(t).AddVendorLookup();
     },
     true, kFewTypes + std::vector<std::string>{"-", "Pulisci campo"}},
    {"BooleanFilled",
     [](ConditionMenuTest& t) -> TQuaerixField& {
       return static_cast<MenuItemsTest&>(t).AddData("FieldTrueBool", TFieldType::ftBoolean, 3);
     },
     true, kFewTypes + std::vector<std::string>{"-", "Pulisci campo"}},
};
INSTANTIATE_TEST_SUITE_P(Kinds, MenuItemsTest, ::testing::ValuesIn(menuCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConditionMenuTest, TheClearItemFollowsTheEditorsNotTheRememberedValues) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  // Only the remembered value is set while the editor stays empty, so the last item offered is
  // still the case item. The lines below reverse the two and the clear item appears.
  f.SetLastValue1(Variant("remembered"));
  EXPECT_EQ(OpenMenu(f).back(), "Maiuscole/minuscole");
  f.SetValue1(Variant("x"));
  f.SetLastValue1(Variant::Null());
  EXPECT_EQ(OpenMenu(f).back(), "Pulisci campo");
}

TEST_F(ConditionMenuTest, CheckMarksFollowTheFieldWhoseButtonOpenedTheMenu) {
  TQuaerixField& a = AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsContaining);
  TQuaerixField& b = AddData("PartNo", TFieldType::ftFloat, 10, TTypeSearch::tsLessThen);
  b.SetCaseSensitive(false);
  // Collects the checked positions among the nine types. A single expected entry also proves that
  // the mark of the previous field was removed: 5 for the first field, then 2 for the second.
  auto checked = [this] {
    std::vector<int> tags;
    for (int i = 0; i < 9; ++i)
      if (Item(i).Checked()) tags.push_back(i);
    return tags;
  };
  OpenMenu(a);
  EXPECT_EQ(checked(), std::vector<int>{5});
  EXPECT_TRUE(Item(10).Checked());
  OpenMenu(b);
  EXPECT_EQ(checked(), std::vector<int>{2});
  EXPECT_FALSE(Item(10).Checked());
}

TEST_F(ConditionMenuTest, OpensAtTheButtonsLowerLeftCornerLookingPressed) {
  // This field takes the first row, so the button under test lies lower in the panel. With the
  // panel's own offset of 30 and 40, coordinates not converted to the screen would give a
  // different point.
  AddData("PartNo", TFieldType::ftFloat, 10);
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  rig.panel->SetLeft(30);
  rig.panel->SetTop(40);
  OpenMenu(f);
  ASSERT_EQ(rig.services.Popups.size(), 1u);
  const vcl::TSpeedButton& button = *f.ConditionButton();
  const vcl::TPoint corner = button.ClientToScreen(vcl::TPoint{0, button.Height()});
  EXPECT_EQ(rig.services.Popups[0].X, corner.X);
  EXPECT_EQ(rig.services.Popups[0].Y, corner.Y);
  EXPECT_EQ(rig.services.Popups[0].Menu, Panel().ConditionMenu());
  EXPECT_TRUE(pressedWhileOpen);
  EXPECT_FALSE(button.Down());
  // The menu keeps the button after closing; the handler tests below rely on that.
  EXPECT_EQ(Panel().ConditionMenu()->PopupComponent(), &button);
}

// The exception thrown during the pop-up ends in a message box and makes Click return false. The
// button must come up again on this path too, or it would stay pressed.
TEST_F(ConditionMenuTest, TheButtonIsReleasedWhenThePopUpFails) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  rig.services.PopupChoice = [](const std::vector<vcl::TMenuItem*>&) -> vcl::TMenuItem* {
    throw vcl::Exception("no menu today");
  };
  EXPECT_FALSE(vcl::headless::Click(*f.ConditionButton()));
  EXPECT_FALSE(f.ConditionButton()->Down());
  ASSERT_EQ(rig.services.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.services.MessageBoxes[0].Text, "no menu today");
}

// ---- Choosing -----------------------------------------------------------------------------

TEST_F(ConditionMenuTest, ChoosingATypeSetsItAndFocusesTheEditor) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  Panel().Open();
  // Set so that the change of type can be seen to clear it.
  Panel().SetPrepared(true);
  OpenMenu(f, "Compreso");
  EXPECT_EQ(f.TypeSearch(), TTypeSearch::tsBetween);
  EXPECT_NE(f.Editor2(), nullptr);
  EXPECT_TRUE(f.Editor1()->Focused());
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_EQ(f.ConditionButton()->Hint(), "Compreso");
}

TEST_F(ConditionMenuTest, ANullTestHidesTheEditorWithoutEmptyingIt) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  f.SetValue1(Variant("Bolt"));
  OpenMenu(f, "Non contiene valore");
  // The null test swaps the editor for a label and leaves the text in the hidden editor, so going
  // back to an ordinary type brings "Bolt" back.
  EXPECT_FALSE(f.Editor1()->Visible());
  EXPECT_TRUE(f.NullLabel()->Visible());
  OpenMenu(f, "Diverso");
  EXPECT_TRUE(f.Editor1()->Visible());
  EXPECT_FALSE(f.NullLabel()->Visible());
  EXPECT_TRUE(f.GetValue1().Identical(Variant("Bolt")));
}

TEST_F(ConditionMenuTest, ChoosingTheSameTypeChangesNothingButFocusesTheEditor) {
  TQuaerixField& other = AddData("PartNo", TFieldType::ftFloat, 10);
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsContaining);
  // Focus is put on another field first, so that its move to the chosen field can be seen.
  other.Editor1()->SetFocus();
  Panel().SetPrepared(true);
  OpenMenu(f, "Contiene");
  EXPECT_EQ(f.TypeSearch(), TTypeSearch::tsContaining);
  // The type did not change, so the prepared statement remains usable and the flag is kept.
  EXPECT_TRUE(Panel().Prepared());
  EXPECT_TRUE(f.Editor1()->Focused());
}

TEST_F(ConditionMenuTest, TheDisabledCaseItemCannotBeChosen) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  OpenMenu(f, "Maiuscole/minuscole");
  EXPECT_TRUE(f.CaseSensitive());
}

TEST_F(ConditionMenuTest, TheCaseItemHandlerTogglesCaseSensitivity) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  OpenMenu(f);  // makes f's button the popup component
  // The handler is called directly because the item is disabled and a choice through the menu has
  // no effect.
  Panel().ConditionItemClick(&Item(10));
  EXPECT_FALSE(f.CaseSensitive());
  // A search that ignores case makes the editor show its text in capitals.
  EXPECT_EQ(Edit1(f)->CharCase(), vcl::TEditCharCase::ecUpperCase);
  EXPECT_TRUE(f.Editor1()->Focused());
  Panel().ConditionItemClick(&Item(10));
  EXPECT_TRUE(f.CaseSensitive());
}

TEST_F(ConditionMenuTest, ClearingTheFieldEmptiesBothEditors) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10, TTypeSearch::tsBetween);
  Panel().Open();
  ASSERT_TRUE(vcl::headless::Focus(*f.Editor1()));
  // Typed through the editors, as a user would, after giving the first one the focus. Clearing
  // must then empty the remembered values as well as the editors.
  ASSERT_TRUE(vcl::headless::Type(*f.Editor1(), "a"));
  ASSERT_TRUE(vcl::headless::Type(*f.Editor2(), "z"));
  Panel().SetPrepared(true);
  OpenMenu(f, "Pulisci campo");
  EXPECT_TRUE(f.GetValue1().IsNull());
  EXPECT_TRUE(f.GetValue2().IsNull());
  EXPECT_TRUE(f.LastValue1().IsNull());
  EXPECT_TRUE(f.LastValue2().IsNull());
  EXPECT_FALSE(Panel().Prepared());
  EXPECT_TRUE(f.Editor1()->Focused());
}

TEST_F(ConditionMenuTest, WithoutAPopupComponentAChoiceOnlyMovesTheCheckMark) {
  TQuaerixField& f = AddData("Description", TFieldType::ftString, 10);
  ASSERT_EQ(Panel().ConditionMenu()->PopupComponent(), nullptr);
  // No button has been clicked yet, so the menu has no field to apply the choice to and just moves
  // its radio mark from 0 to 3.
  Panel().ConditionItemClick(&Item(3));
  EXPECT_TRUE(Item(3).Checked());
  EXPECT_FALSE(Item(0).Checked());
  EXPECT_EQ(f.TypeSearch(), TTypeSearch::tsEgualTo);
  // Once the button that opened it is gone the menu forgets it.
  OpenMenu(f);
  // Making the field unsearchable removes its button, and the menu must drop its pointer to it.
  // The choice that follows then leaves the field's type as it was.
  f.SetSearcheable(false);
  EXPECT_EQ(Panel().ConditionMenu()->PopupComponent(), nullptr);
  Panel().ConditionItemClick(&Item(5));
  EXPECT_EQ(f.TypeSearch(), TTypeSearch::tsEgualTo);
}

}  // namespace
}  // namespace quaerix
