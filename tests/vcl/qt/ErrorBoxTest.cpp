// An error raised in a handler that a person's action ran never reaches Qt's event loop:
// it goes to the application's default error box (recorded here, so nothing waits).
#include <ostream>
#include <stdexcept>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "QtFixture.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// One way to fail: raise throws, and message is the text the box must show. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct ErrorCase {
  const char* name;
  std::function<void()> raise;
  std::string message;
};

// GoogleTest finds this overload by the argument's namespace and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.name;
}

class ErrorBoxTest : public QtFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorBoxTest, AnErrorInAClickHandlerShowsTheDefaultErrorBox) {
  Application().SetTitle("Quaerix tests");
  auto* button = Make<TButton>();
  button->OnClick = [raise = GetParam().raise](TObject*) { raise(); };
  ShowForm();
  QTest::mouseClick(Native<QPushButton>(button), Qt::LeftButton);
  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text, GetParam().message);
  EXPECT_EQ(services_.Boxes[0].Caption, "Quaerix tests");
  // The mask leaves out the bits for buttons and the like, so only the icon is compared.
  EXPECT_EQ(services_.Boxes[0].Flags & MB_ICONMASK, MB_ICONERROR);
  // The window still works afterwards.
  button->OnClick = nullptr;
  // With the handler gone the click must add no second box.
  QTest::mouseClick(Native<QPushButton>(button), Qt::LeftButton);
  EXPECT_EQ(services_.Boxes.size(), 1u);
}

// One error comes from the library and one from the C++ standard library; both must show their own
// message.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorBoxTest,
    ::testing::Values(
        ErrorCase{"LibraryError", [] { throw EInvalidOperation("Operazione non valida"); },
                  "Operazione non valida"},
        ErrorCase{"StandardError", [] { throw std::runtime_error("disk full"); }, "disk full"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

using KeyErrorTest = QtFixture;

TEST_F(KeyErrorTest, AnErrorInOnKeyDownShowsTheBoxAndSwallowsTheKey) {
  auto* edit = Make<TEdit>();
  edit->OnKeyDown = [](TObject*, Word& key, TShiftState) {
    // The key code of a letter is its capital, so the typed q arrives as 'Q'. The throw keeps it
    // out of the text, while a and b pass.
    if (key == 'Q') throw Exception("no Q here");
  };
  ShowForm();
  auto* native = Native<QLineEdit>(edit);
  ASSERT_TRUE(ClickInto(native));
  QTest::keyClicks(native, "aqb");
  EXPECT_EQ(edit->Text(), "ab");
  ASSERT_EQ(services_.Boxes.size(), 1u);
  EXPECT_EQ(services_.Boxes[0].Text, "no Q here");
}

TEST_F(KeyErrorTest, AHandlerThatDestroysItsOwnButtonIsSafe) {
  TButton* button = Make<TButton>();
  // The handler lives in the button it frees: it touches nothing of its own afterwards.
  button->OnClick = [slot = &button](TObject*) {
    // The order matters: deleting the button destroys this lambda and its captured slot, so the
    // pointer is copied and the variable cleared first.
    TButton* self = *slot;
    *slot = nullptr;
    delete self;
  };
  ShowForm();
  QPointer<QWidget> native = NativeWidget(button);
  QTest::mouseClick(native, Qt::LeftButton);
  EXPECT_EQ(button, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(native.isNull());
  EXPECT_TRUE(services_.Boxes.empty());
}

TEST_F(KeyErrorTest, AHandlerThatFreesItsButtonAndProcessesMessagesIsSafe) {
  TButton* button = Make<TButton>();
  button->OnClick = [slot = &button](TObject*) {
    TButton* self = *slot;
    *slot = nullptr;
    delete self;
    // Events are handled here while the click on the freed button is still on the call stack; the
    // native widget must bear that.
    Application().ProcessMessages();
  };
  ShowForm();
  QPointer<QWidget> native = NativeWidget(button);
  QTest::mouseClick(native, Qt::LeftButton);
  EXPECT_EQ(button, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(native.isNull());
}

TEST_F(KeyErrorTest, AnEditFreedByItsOwnChangeHandlerWhileTypingIsSafe) {
  TEdit* edit = Make<TEdit>();
  edit->OnChange = [slot = &edit](TObject*) {
    TEdit* self = *slot;
    // Returns at once when the edit is already given up or the text is empty, so the delete runs
    // no more than once.
    if (self == nullptr || self->Text().empty()) return;
    *slot = nullptr;
    delete self;
    Application().ProcessMessages();
  };
  ShowForm();
  QPointer<QWidget> native = NativeWidget(edit);
  ASSERT_TRUE(ClickInto(native));
  QTest::keyClicks(native, "x");
  EXPECT_EQ(edit, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(native.isNull());
}

}  // namespace
}  // namespace vcl::qt::test
