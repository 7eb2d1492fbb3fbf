// The busy state of long work on the user-interface thread, on Qt: the windows paint, a
// person's input goes nowhere, Escape asks the work to stop, and no handler of the program
// runs until the state ends.
#include <QLineEdit>
#include <QPushButton>

#include "QtFixture.h"
#include "vcl/Busy.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

class BusyTest : public QtFixture {};

TEST_F(BusyTest, DropsInputRunsNoHandlerAndNotesEscape) {
  auto* edit = Make<TEdit>();
  auto* button = Make<TButton>();
  button->SetBounds(10, 60, 80, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  ShowForm();
  auto* line = Native<QLineEdit>(edit);
  ASSERT_TRUE(ClickInto(line));
  QTest::keyClicks(line, "ab");
  ASSERT_EQ(edit->Text(), "ab");

  {
    TBusyState busy;
    EXPECT_TRUE(Busy());
    // What the person does while the work runs goes nowhere.
    QTest::keyClicks(line, "cd");
    QTest::mouseClick(Native<QPushButton>(button), Qt::LeftButton);
    EXPECT_FALSE(busy.CancelRequested());
    EXPECT_EQ(line->text(), QStringLiteral("ab"));
    EXPECT_EQ(edit->Text(), "ab");
    EXPECT_EQ(clicks, 0);
    // The program's handlers do not run either.
    bool ran = false;
    EXPECT_FALSE(Dispatch([&] { ran = true; }));
    EXPECT_FALSE(ran);

    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_TRUE(busy.CancelRequested());
    EXPECT_TRUE(busy.CancelRequested());
  }

  EXPECT_FALSE(Busy());
  QTest::keyClicks(line, "e");
  EXPECT_EQ(edit->Text(), "abe");
  QTest::mouseClick(Native<QPushButton>(button), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // A new busy state starts without the old Escape.
  TBusyState again;
  EXPECT_FALSE(again.CancelRequested());
}

TEST_F(BusyTest, KeepsPainting) {
  ShowForm();
  QWidget* window = NativeWidget(form_);
  struct TCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++Paints;
      return false;
    }
  } counter;
  QApplication::processEvents();
  window->installEventFilter(&counter);
  TBusyState busy;
  window->update();
  busy.CancelRequested();
  window->removeEventFilter(&counter);
  EXPECT_GT(counter.Paints, 0);
}

}  // namespace
}  // namespace vcl::qt::test
