// Combo boxes: only a user's choice is reported; items reach the native list in one go.
#include "UiFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// These tests check which actions on a combo box raise events and how its items travel to the
// native list. Choices made by code stay silent, while a user's new choice or typing is reported
// through the fixture's event log. The headless peer logs the changes it receives, so a bulk
// update can be told from one update per item.
class ComboBoxTest : public UiTest {
 protected:
  ComboBoxTest() {
    box = Make<TComboBox>();
    box->SetName("C");
    box->SetStyle(TComboBoxStyle::csDropDownList);
    box->OnClick = Record("click");
    box->OnChange = Record("change");
    form->Show();
  }
  // The constructor has already shown the form, so the box has its peer by the time a test
  // dereferences it.
  headless::THeadlessPeer& Peer() { return *headless::PeerOf(*box); }
  TComboBox* box;
};

TEST_F(ComboBoxTest, ChoosingFromCodeFiresNothing) {
  box->Items().SetStrings({"one", "two"});
  box->SetItemIndex(1);
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(box->Text(), "two");
  EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, AUsersChoiceFiresClickThenChange) {
  box->Items().SetStrings({"one", "two"});
  headless::ChooseItem(*box, 0);
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"click:C", "change:C"}));
}

// The user picks the item that code had already chosen; with no change of index, neither event
// fires.
TEST_F(ComboBoxTest, ChoosingTheItemAlreadyChosenFiresNothing) {
  box->Items().SetStrings({"one", "two"});
  box->SetItemIndex(1);
  headless::ChooseItem(*box, 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, AnIndexOutsideTheItemsChoosesNone) {
  box->Items().SetStrings({"one"});
  box->SetItemIndex(0);
  // Index 5 is beyond the single item. It is neither clamped nor ignored: the earlier choice is
  // dropped, giving -1 and an empty text.
  box->SetItemIndex(5);
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->Text(), "");
}

TEST_F(ComboBoxTest, SetStringsReachesTheNativeListInOneChange) {
  std::vector<std::string> many;
  for (int i = 0; i < 1000; ++i) many.push_back("item " + std::to_string(i));
  // Clearing the log after the setup leaves only the SetStrings call to be counted. One change for
  // 1000 items shows that the native list is not refreshed per item.
  Peer().ClearLog();
  box->Items().SetStrings(many);
  EXPECT_EQ(Peer().ChangeCount(TPeerChange::pcItems), 1);
  EXPECT_EQ(box->Items().Count(), 1000);
}

TEST_F(ComboBoxTest, AddStringsReachesTheNativeListInOneChange) {
  box->Items().SetStrings({"a"});
  Peer().ClearLog();
  // AddStrings appends, so the one item already there and the three new ones make 4, again with a
  // single change.
  box->Items().AddStrings({"b", "c", "d"});
  EXPECT_EQ(Peer().ChangeCount(TPeerChange::pcItems), 1);
  EXPECT_EQ(box->Items().Count(), 4);
}

// Measuring each string would make long lists slow to fill, so the services must receive no
// measuring request.
TEST_F(ComboBoxTest, FillingTheListMeasuresNothing) {
  services.Measured.clear();
  box->Items().SetStrings({"alpha", "beta", "gamma"});
  EXPECT_TRUE(services.Measured.empty());
}

TEST_F(ComboBoxTest, ShrinkingTheItemsBelowTheChoiceClearsIt) {
  box->Items().SetStrings({"one", "two", "three"});
  box->SetItemIndex(2);
  // The choice at index 2 has no item left once the list shrinks to one. It is reset to -1
  // silently, as code caused it.
  box->Items().SetStrings({"one"});
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, TypingIntoAnEditableBoxIsReported) {
  box->SetStyle(TComboBoxStyle::csDropDown);
  headless::Type(*box, "ab");
  EXPECT_EQ(box->Text(), "ab");
  // Each typed character is one change, and typing raises no click because no item was chosen.
  EXPECT_EQ(events, (std::vector<std::string>{"change:C", "change:C"}));
}

}  // namespace
}  // namespace vcl::test
