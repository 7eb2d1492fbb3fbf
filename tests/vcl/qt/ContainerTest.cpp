// Containers and windows on Qt: splitters dragged with the mouse, scroll boxes scrolled
// by their bars, panels and speed buttons clicked, forms closed by their frame, and
// widgets that go with their controls.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

#include "QtFixture.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

using ContainerTest = QtFixture;

TEST_F(ContainerTest, DraggingASplitterMovesTheBoundaryOfTheControlAboveIt) {
  auto* top = Make<TPanel>();
  top->SetAlign(TAlign::alTop);
  top->SetHeight(100);
  auto* splitter = Make<TSplitter>();
  splitter->SetAlign(TAlign::alTop);
  splitter->SetHeight(3);
  auto* rest = Make<TMemo>();
  rest->SetAlign(TAlign::alClient);
  int moved = 0;
  splitter->OnMoved = [&](TObject*) { ++moved; };
  ShowForm();
  QWidget* bar = NativeWidget(splitter);
  ASSERT_NE(bar, nullptr);
  // The points are relative to the bar. Pressing at 1 and moving to 31 drags by 30, so the panel
  // grows from 100 to 130, the splitter sits at 130 and, being 3 high, lets the memo start at 133.
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(50, 1));
  QTest::mouseMove(bar, QPoint(50, 31));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(50, 31));
  EXPECT_EQ(top->Height(), 130);
  EXPECT_EQ(NativeWidget(top)->height(), 130);
  EXPECT_EQ(NativeWidget(splitter)->y(), 130);
  EXPECT_EQ(NativeWidget(rest)->y(), 133);
  EXPECT_GE(moved, 1);
}

TEST_F(ContainerTest, TheScrollBoxBarScrollsTheChildren) {
  auto* box = Make<TScrollBox>();
  box->SetBounds(0, 0, 200, 100);
  auto* child = Make<TButton>(box);
  // The child ends at 325 in a box 100 high, which gives the vertical bar a range to scroll.
  child->SetBounds(10, 300, 75, 25);
  ShowForm();
  QScrollBar* vertical = nullptr;
  // Only direct children count: a scroll bar inside a nested widget would not be the box's own.
  for (auto* b : NativeWidget(box)->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (b->orientation() == Qt::Vertical) vertical = b;
  ASSERT_NE(vertical, nullptr);
  // A click on the bar below its handle pages down.
  QTest::mouseClick(vertical, Qt::LeftButton, {},
                    QPoint(vertical->width() / 2, vertical->height() - 25));
  // The size of a page is not fixed here; the child's expected place is worked out from the
  // position reached, so a position of 80 would put it at 220.
  const int position = box->VertScrollBar().Position();
  EXPECT_GT(position, 0);
  EXPECT_EQ(vertical->value(), position);
  EXPECT_EQ(child->Top(), 300 - position);
  EXPECT_EQ(NativeWidget(child)->y(), 300 - position);
  box->VertScrollBar().SetPosition(0);
  EXPECT_EQ(vertical->value(), 0);
  EXPECT_EQ(NativeWidget(child)->y(), 300);
}

TEST_F(ContainerTest, ClosingTheWindowByItsFrameAsksTheForm) {
  int closes = 0;
  form_->OnClose = [&](TObject*, TCloseAction& action) {
    ++closes;
    // caNone refuses the first close, so the form and its window must stay visible; the second
    // close leaves the action at its default and both are hidden.
    if (closes == 1) action = TCloseAction::caNone;
  };
  ShowForm();
  QWidget* window = NativeWidget(form_);
  window->close();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(form_->Visible());
  EXPECT_TRUE(window->isVisible());
  window->close();
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ContainerTest, TheWindowSystemResizingTheWindowResizesTheForm) {
  auto* memo = Make<TMemo>();
  memo->SetAlign(TAlign::alClient);
  int resizes = 0;
  form_->OnResize = [&](TObject*) { ++resizes; };
  ShowForm();
  QWindow* window = NativeWidget(form_)->windowHandle();
  ASSERT_NE(window, nullptr);
  // Resizing the QWindow comes in from the native side, not through the form's own properties. The
  // change reaches the form by events, hence the wait before the other sizes are read.
  window->resize(500, 350);
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_->Width() == 500; }, 2000));
  EXPECT_EQ(form_->Height(), 350);
  EXPECT_GE(resizes, 1);
  EXPECT_EQ(memo->Width(), 500);
  EXPECT_EQ(NativeWidget(memo)->size(), QSize(500, 350));
}

TEST_F(ContainerTest, PanelClicksFireOnClick) {
  auto* panel = Make<TPanel>();
  panel->SetBounds(10, 10, 100, 40);
  int clicks = 0;
  panel->OnClick = [&](TObject*) { ++clicks; };
  ShowForm();
  QTest::mouseClick(NativeWidget(panel), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ContainerTest, SpeedButtonLooksPressedWhileItsHandlerRuns) {
  auto* button = Make<TSpeedButton>();
  button->SetBounds(10, 10, 25, 25);
  button->SetFlat(true);
  bool downDuringClick = false;
  button->OnClick = [&](TObject*) {
    button->SetDown(true);
    // Read inside the handler, because SetDown(false) on the next line ends the pressed look
    // before the click returns.
    downDuringClick = Native<QToolButton>(button)->isDown();
    button->SetDown(false);
  };
  ShowForm();
  QTest::mouseClick(Native<QToolButton>(button), Qt::LeftButton);
  EXPECT_TRUE(downDuringClick);
  EXPECT_FALSE(Native<QToolButton>(button)->isDown());
}

TEST_F(ContainerTest, AControlsWidgetGoesWithIt) {
  auto* memo = Make<TMemo>();
  ShowForm();
  // QPointer turns null when the widget is destroyed, so it can be tested after the memo is gone.
  QPointer<QWidget> native = NativeWidget(memo);
  ASSERT_FALSE(native.isNull());
  delete memo;
  // A widget released with deleteLater lives until its DeferredDelete event is delivered; sending
  // that type by hand does so without returning to an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(native.isNull());
}

TEST_F(ContainerTest, HandleNeededMakesTheFormsWidgetsAndNeedsAParentWindow) {
  auto* edit = Make<TEdit>();
  // Asking for the edit's widget also makes its parent's, here the form's, which stays hidden.
  edit->HandleNeeded();
  EXPECT_NE(NativeWidget(edit), nullptr);
  EXPECT_NE(NativeWidget(form_), nullptr);
  EXPECT_FALSE(NativeWidget(form_)->isVisible());
  // Without a parent there is no window to put the widget in: the call throws and leaves none
  // behind.
  TEdit orphan(nullptr);
  orphan.SetName("Orphan");
  EXPECT_THROW(orphan.HandleNeeded(), EInvalidOperation);
  EXPECT_EQ(NativeWidget(&orphan), nullptr);
}

TEST_F(ContainerTest, MovingAControlToAnotherParentMovesItsWidget) {
  auto* left = Make<TPanel>();
  auto* right = Make<TPanel>();
  right->SetLeft(200);
  auto* edit = Make<TEdit>(left);
  edit->SetText("moving");
  ShowForm();
  edit->SetParent(right);
  // Looked up after the move, so the test accepts a moved widget or a new one, as long as its
  // parent and text are right.
  QWidget* native = NativeWidget(edit);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->parentWidget(), NativeWidget(right));
  EXPECT_EQ(qobject_cast<QLineEdit*>(native)->text(), QStringLiteral("moving"));
}

}  // namespace
}  // namespace vcl::qt::test
