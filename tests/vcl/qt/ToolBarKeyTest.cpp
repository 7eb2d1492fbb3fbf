// The tool bar from the keyboard: one stop of the tab order, the arrows (and Home, End)
// move between its buttons past separators and disabled ones, Enter and Space press a
// button, the down arrow opens a drop-down button's menu; a reader hears the buttons by
// their captions and the separators as separators.
#include <string>
#include <vector>

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "QtFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// These tests drive a tool bar through key clicks and check the native focus, the recorded clicks
// and the accessible descriptions. SetUp builds one form with an edit, the bar and a second edit
// in that tab order; the bar holds Search, a separator, the drop-down Alignment, the disabled Off
// and Reset. Click handlers append their button's caption to clicks_, so a test can tell a press
// from a mere move. Key sends to whichever widget has the focus at that moment, so each step
// starts where the last one landed, and FocusOn confirms the landing.
class ToolBarKeyTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    before_ = Make<TEdit>();
    before_->SetBounds(0, 40, 100, 21);
    bar_ = Make<TToolBar>();
    bar_->SetAlign(TAlign::alTop);
    bar_->SetTabStop(true);
    menu_ = new TPopupMenu(form_);
    auto* item = new TMenuItem(form_);
    item->SetCaption("faReport");
    menu_->Items().Add(item);
    // The handler keeps the caption as a bare pointer and runs after SetUp has returned, so
    // callers must pass string literals.
    const auto button = [this](const char* caption, const char* hint) {
      auto* b = new TToolButton(form_);
      b->SetParent(bar_);
      b->SetCaption(caption);
      b->SetHint(hint);
      b->SetShowHint(true);
      b->OnClick = [this, caption](TObject*) { clicks_.push_back(caption); };
      return b;
    };
    search_ = button("Search", "Search for a record");
    // Built without the helper: it gets no caption, hint or click handler.
    auto* line = new TToolButton(form_);
    line->SetParent(bar_);
    line->SetStyle(TToolButtonStyle::tbsSeparator);
    separator_ = line;
    alignment_ = button("Alignment", "Alignment of filter fields");
    alignment_->SetStyle(TToolButtonStyle::tbsDropDown);
    alignment_->SetDropdownMenu(menu_);
    // Off has a click handler like the others, so a key that wrongly pressed it would show up in
    // clicks_.
    off_ = button("Off", "");
    off_->SetEnabled(false);
    reset_ = button("Reset", "Clear all filter conditions");
    after_ = Make<TEdit>();
    after_->SetBounds(0, 70, 100, 21);
    // The explicit orders 0, 1, 2 put the bar between the edits: Tab from before_ must enter it
    // and Tab out of it must reach after_.
    before_->SetTabOrder(0);
    bar_->SetTabOrder(1);
    after_->SetTabOrder(2);
    ShowForm();
  }
  QWidget* W(const TControl* c) const { return NativeWidget(c); }
  // The target is looked up on every call, so some widget must hold the focus before a key is
  // sent.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  // Polls for up to a second, since the focus may settle only once events are processed; a timeout
  // gives false instead of blocking.
  bool FocusOn(const TControl* c) const {
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == W(c); }, 1000);
  }

  TEdit* before_ = nullptr;
  TToolBar* bar_ = nullptr;
  TPopupMenu* menu_ = nullptr;
  TToolButton* search_ = nullptr;
  TToolButton* separator_ = nullptr;
  TToolButton* alignment_ = nullptr;
  TToolButton* off_ = nullptr;
  TToolButton* reset_ = nullptr;
  TEdit* after_ = nullptr;
  std::vector<std::string> clicks_;
};

TEST_F(ToolBarKeyTest, TabReachesTheBarAndTheArrowsMoveBetweenItsButtons) {
  ASSERT_TRUE(ClickInto(W(before_)));
  Key(Qt::Key_Tab);
  ASSERT_TRUE(FocusOn(search_));
  // The native focus sits on a button, but the form counts the bar as its active control.
  EXPECT_EQ(form_->ActiveControl(), bar_);
  struct TStep {
    Qt::Key key;
    const TToolButton* lands;
  };
  // Past the separator and the disabled button; round from either end.
  const std::vector<TStep> steps = {{Qt::Key_Right, alignment_}, {Qt::Key_Right, reset_},
                                    {Qt::Key_Right, search_},    {Qt::Key_Left, reset_},
                                    {Qt::Key_Home, search_},     {Qt::Key_End, reset_},
                                    {Qt::Key_Left, alignment_}};
  // Each step depends on the one before: from Search, Right skips the separator to Alignment,
  // Right skips Off to Reset, and Right again wraps to Search. The walk ends on Alignment on
  // purpose for the check below: it is neither the first nor the last button, so returning there
  // shows that the bar remembered its place.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    Key(steps[i].key);
    EXPECT_TRUE(FocusOn(steps[i].lands));
  }
  EXPECT_TRUE(clicks_.empty());
  // Tab leaves the bar; coming back finds the button it left from.
  Key(Qt::Key_Tab);
  ASSERT_TRUE(FocusOn(after_));
  EXPECT_EQ(form_->ActiveControl(), after_);
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(FocusOn(alignment_));
  EXPECT_EQ(form_->ActiveControl(), bar_);
}

TEST_F(ToolBarKeyTest, EnterAndSpacePressAButtonAndTheDownArrowOpensItsMenu) {
  ASSERT_TRUE(ClickInto(W(before_)));
  Key(Qt::Key_Tab);
  ASSERT_TRUE(FocusOn(search_));
  Key(Qt::Key_Return);
  Key(Qt::Key_End);
  ASSERT_TRUE(FocusOn(reset_));
  Key(Qt::Key_Space);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Search", "Reset"}));

  Key(Qt::Key_Left);
  ASSERT_TRUE(FocusOn(alignment_));
  std::vector<std::string> shown;
  // Queued before the key is sent, because the menu is expected to hold the Down key click until
  // it closes. The timer then fires while the menu is open, copies its captions and closes it with
  // Escape. If no menu is up it returns early, and the empty list fails the check after the key.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) shown.push_back(a->text().toStdString());
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  Key(Qt::Key_Down);
  EXPECT_EQ(shown, (std::vector<std::string>{"faReport"}));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Once the menu has closed, the button must not stay pressed and must have the focus back.
  EXPECT_FALSE(alignment_->Down());
  EXPECT_TRUE(FocusOn(alignment_));
  // The down arrow on a plain button does nothing.
  Key(Qt::Key_Right);
  ASSERT_TRUE(FocusOn(reset_));
  Key(Qt::Key_Down);
  EXPECT_TRUE(FocusOn(reset_));
  // Still the two clicks from Enter and Space: the down arrow clicked neither the drop-down button
  // nor the plain one.
  EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(ToolBarKeyTest, AReaderHearsButtonsByCaptionAndSeparatorsAsSeparators) {
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(W(search_));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Search"));
  // The hint serves as the description, apart from the caption that serves as the name.
  EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Search for a record"));
  QAccessibleInterface* line = QAccessible::queryAccessibleInterface(W(separator_));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->role(), QAccessible::Separator);
  EXPECT_FALSE(line->state().focusable);
  // A button that becomes a separator is described anew.
  QAccessibleInterface* reset = QAccessible::queryAccessibleInterface(W(reset_));
  EXPECT_EQ(reset->role(), QAccessible::Button);
  // The role was already read as a button, so an interface kept from then would give the wrong
  // answer. The check queries again and does not use the earlier pointer after the change.
  reset_->SetStyle(TToolButtonStyle::tbsSeparator);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(W(reset_))->role(), QAccessible::Separator);
}

}  // namespace
}  // namespace vcl::qt::test
