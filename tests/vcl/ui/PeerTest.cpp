// The widget-set seam: peers made when a window is needed, state pushed into them, the
// registry by nearest class, and the "no parent window" error.
#include "UiFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::test {
namespace {

// Follows a control's peer, its counterpart in the widget set, from creation to removal. Controls
// hold their own state and work without a peer; one is made when the form is shown, when a handle
// is demanded, or when the control joins a parent that already has a window. After that, setters
// log what changed, which the tests read from the headless peer. The last part swaps in another
// widget set to see which registered class supplies each peer.
class PeerTest : public UiTest {};

TEST_F(PeerTest, ControlsWorkWithoutPeersUntilTheFormIsShown) {
  auto* edit = Make<TEdit>();
  edit->SetText("kept");
  EXPECT_FALSE(edit->HandleAllocated());
  form->Show();
  ASSERT_TRUE(edit->HandleAllocated());
  headless::THeadlessPeer* peer = headless::PeerOf(*edit);
  ASSERT_NE(peer, nullptr);
  // A new peer first receives the whole state as pcAll, so text set before it existed needs no
  // change entry of its own.
  EXPECT_EQ(peer->Log().front(), TPeerChange::pcAll);
  EXPECT_EQ(edit->Text(), "kept");
}

TEST_F(PeerTest, SettersTellThePeerWhatChanged) {
  auto* edit = Make<TEdit>();
  form->Show();
  headless::THeadlessPeer& peer = *headless::PeerOf(*edit);
  // Drops the entries from the peer's creation, so that the comparison below is exact.
  peer.ClearLog();
  edit->SetText("a");
  edit->SetLeft(5);
  edit->SetEnabled(false);
  edit->SetText("a");  // unchanged: nothing
  EXPECT_EQ(peer.Log(), (std::vector<TPeerChange>{TPeerChange::pcText, TPeerChange::pcBounds,
                                                  TPeerChange::pcEnabled}));
}

TEST_F(PeerTest, HandleNeededMakesThePeersOfTheWholeForm) {
  auto* panel = Make<TPanel>();
  auto* edit = Make<TEdit>(panel);
  auto* label = Make<TLabel>(panel);
  // The request climbs to the form and then covers everything on it, including the label that
  // asked for nothing; the form stays hidden.
  edit->HandleNeeded();
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_TRUE(panel->HandleAllocated());
  EXPECT_TRUE(label->HasPeer());
  EXPECT_FALSE(form->Visible());
}

TEST_F(PeerTest, AControlJoiningAParentWithAWindowGetsItsPeerAtOnce) {
  form->Show();
  auto* edit = Make<TEdit>();
  EXPECT_TRUE(edit->HandleAllocated());
  edit->SetParent(nullptr);
  // Losing the parent removes the peer again, though the form still owns the edit.
  EXPECT_FALSE(edit->HandleAllocated());
  delete edit;
}

TEST_F(PeerTest, HandleNeededWithoutAParentFormRaisesTheClassicError) {
  TScrollBox box(nullptr);
  box.SetName("Quaerix1");
  auto* edit = new TEdit(&box);
  edit->SetParent(&box);
  try {
    edit->HandleNeeded();
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    // The message names the topmost control of the parent chain, here the box, not the edit that
    // asked.
    EXPECT_EQ(e.Message(), "Control 'Quaerix1' has no parent window");
  }
  EXPECT_FALSE(edit->HandleAllocated());
}

TEST_F(PeerTest, TheUnnamedControlIsNamedEmpty) {
  TPanel lone(nullptr);
  EXPECT_THROW(lone.HandleNeeded(), EInvalidOperation);
  try {
    lone.HandleNeeded();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control '' has no parent window");
  }
}

// A widget set that makes its own peer for edit boxes and records what it made.
class TRecordingSet : public IWidgetSet {
 public:
  TRecordingSet() {
    // TControl is the base of the controls, so this entry serves those without a nearer one.
    RegisterPeer(TControl::StaticClass(), [this](TControl& c) {
      made.push_back("control:" + c.ClassName());
      return std::make_unique<headless::THeadlessPeer>(c);
    });
    // For a TMaskEdit this class is nearer than TControl and wins, although both match.
    RegisterPeer(TCustomEdit::StaticClass(), [this](TControl& c) {
      made.push_back("edit:" + c.ClassName());
      return std::make_unique<headless::THeadlessPeer>(c);
    });
  }
  std::string Name() const override { return "recording"; }
  std::vector<std::string> made;
};

TEST_F(PeerTest, PeersComeFromTheNearestRegisteredClass) {
  TRecordingSet set;
  IWidgetSet* previous = SetWidgetSet(&set);
  {
    // The inner block destroys this form and its peers while the recording set is still installed
    // and alive.
    TForm f(nullptr);
    auto* mask = new TMaskEdit(&f);
    mask->SetParent(&f);
    auto* label = new TLabel(&f);
    label->SetParent(&f);
    f.Show();
    // Peers are made from the form down, then in the order the children joined; the label falls
    // back to the TControl entry.
    EXPECT_EQ(set.made,
              (std::vector<std::string>{"control:TForm", "edit:TMaskEdit", "control:TLabel"}));
  }
  SetWidgetSet(previous);
  EXPECT_EQ(&WidgetSet(), previous);
}

TEST_F(PeerTest, ChildPeersGoBeforeTheirParents) {
  auto* panel = Make<TPanel>();
  auto* edit = Make<TEdit>(panel);
  form->Show();
  // Taking the panel off the form removes the peers of everything on it, not just its own.
  panel->SetParent(nullptr);
  EXPECT_FALSE(panel->HasPeer());
  EXPECT_FALSE(edit->HasPeer());
  panel->SetParent(form.get());
  // The form is still shown, so rejoining it makes the peers again, down to the edit.
  EXPECT_TRUE(edit->HasPeer());
}

}  // namespace
}  // namespace vcl::test
