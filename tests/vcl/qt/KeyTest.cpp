// Keys on Qt: the classic codes and shift state, OnKeyDown before the widget, Key = 0
// stopping the key, and a changed key reaching the control instead of the pressed one.
#include <ostream>

#include <QKeySequence>
#include <QLineEdit>

#include "QtFixture.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtKeys.h"

namespace vcl::qt::test {
namespace {

// A Qt key with its modifiers and the classic code it must give.
struct KeyCase {
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  Word expected;
};

// Names a failed case by its keys, such as "Shift+Z -> 90", instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << QKeySequence(c.qtKey | c.modifiers.toInt()).toString().toStdString() << " -> "
       << c.expected;
}

// Instantiated below under the prefix Keys, so these cases run as Keys/KeyCodeTest; the plain
// tests further down form the separate suite KeyCodeTest.
class KeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodeTest, MapsToTheClassicCode) {
  const KeyCase& c = GetParam();
  const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
  const std::optional<Word> code = VirtualKeyOf(event);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, c.expected);
  // The way back is checked only for having an answer. It cannot always give the pressed key:
  // Return and Enter share VK_RETURN, and Tab and Backtab share VK_TAB.
  EXPECT_EQ(QtKeyOf(*code) != 0, true);
}

// The code stands for the key, not for the character: Shift with 1 arrives from Qt as Key_Exclam
// and must give '1'. The keypad modifier matters too, as 5 gives '5' (0x35) in the top row but
// 0x65 on the keypad, while Enter there equals Return.
INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeTest,
                         ::testing::Values(KeyCase{Qt::Key_F1, Qt::NoModifier, 112},
                                           KeyCase{Qt::Key_F12, Qt::NoModifier, 123},
                                           KeyCase{Qt::Key_A, Qt::NoModifier, 'A'},
                                           KeyCase{Qt::Key_Z, Qt::ShiftModifier, 'Z'},
                                           KeyCase{Qt::Key_5, Qt::NoModifier, '5'},
                                           KeyCase{Qt::Key_Exclam, Qt::ShiftModifier, '1'},
                                           KeyCase{Qt::Key_Return, Qt::NoModifier, VK_RETURN},
                                           KeyCase{Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
                                           KeyCase{Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
                                           KeyCase{Qt::Key_Tab, Qt::NoModifier, VK_TAB},
                                           KeyCase{Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
                                           KeyCase{Qt::Key_Backspace, Qt::NoModifier, VK_BACK},
                                           KeyCase{Qt::Key_Delete, Qt::NoModifier, VK_DELETE},
                                           KeyCase{Qt::Key_Insert, Qt::NoModifier, VK_INSERT},
                                           KeyCase{Qt::Key_Left, Qt::NoModifier, VK_LEFT},
                                           KeyCase{Qt::Key_Up, Qt::NoModifier, VK_UP},
                                           KeyCase{Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
                                           KeyCase{Qt::Key_Down, Qt::NoModifier, VK_DOWN},
                                           KeyCase{Qt::Key_Home, Qt::NoModifier, VK_HOME},
                                           KeyCase{Qt::Key_End, Qt::NoModifier, VK_END},
                                           KeyCase{Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR},
                                           KeyCase{Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
                                           KeyCase{Qt::Key_Space, Qt::NoModifier, VK_SPACE},
                                           KeyCase{Qt::Key_5, Qt::KeypadModifier, 0x65}));

TEST(KeyCodeTest, KeysWithoutAClassicCodeGiveNone) {
  // A key without a code gives an empty optional, not a zero; the two cases are a media key and an
  // accented letter.
  EXPECT_FALSE(
      VirtualKeyOf(QKeyEvent(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier)).has_value());
  EXPECT_FALSE(
      VirtualKeyOf(QKeyEvent(QEvent::KeyPress, Qt::Key_Agrave, Qt::NoModifier)).has_value());
}

TEST(KeyCodeTest, ModifiersBecomeTheShiftState) {
  using F = TShiftStateFlag;
  EXPECT_EQ(ShiftStateOf(Qt::NoModifier), TShiftState{});
  EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier), (TShiftState{F::ssShift}));
  EXPECT_EQ(ShiftStateOf(Qt::ControlModifier), (TShiftState{F::ssCtrl}));
  EXPECT_EQ(ShiftStateOf(Qt::AltModifier), (TShiftState{F::ssAlt}));
  // Modifiers held together become one set with both flags.
  EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier | Qt::ControlModifier),
            (TShiftState{F::ssShift, F::ssCtrl}));
}

// senders_, keys_ and shifts_ grow together, so one index describes one key press. rewrite_ is
// empty unless a test sets it.
class KeyDownTest : public QtFixture {
 protected:
  void SetUp() override {
    QtFixture::SetUp();
    edit_ = Make<TEdit>();
    edit_->OnKeyDown = [this](TObject* sender, Word& key, TShiftState shift) {
      senders_.push_back(sender);
      keys_.push_back(key);
      shifts_.push_back(shift);
      // Runs after the recording, so keys_ keeps the pressed code even when the test changes key.
      // Without the check, calling an empty std::function would throw.
      if (rewrite_) rewrite_(key);
    };
    ShowForm();
    native_ = Native<QLineEdit>(edit_);
    // A fatal failure in SetUp keeps the test body from running, so the tests may rely on the
    // click having worked.
    ASSERT_TRUE(ClickInto(native_));
  }

  TEdit* edit_ = nullptr;
  QLineEdit* native_ = nullptr;
  std::vector<TObject*> senders_;
  std::vector<Word> keys_;
  std::vector<TShiftState> shifts_;
  std::function<void(Word&)> rewrite_;
};

TEST_F(KeyDownTest, F1AndShiftF1ReachOnKeyDownWithTheirShiftState) {
  QTest::keyClick(native_, Qt::Key_F1);
  QTest::keyClick(native_, Qt::Key_F1, Qt::ShiftModifier);
  QTest::keyClick(native_, Qt::Key_F1, Qt::ControlModifier);
  // The modifier keys go down first, with their own codes, as in the classic library.
  ASSERT_EQ(keys_, (std::vector<Word>{112, VK_SHIFT, 112, VK_CONTROL, 112}));
  // Entries 0, 2 and 4 are the F1 presses; 1 and 3 are the modifiers' own presses, whose shift
  // state is not checked.
  EXPECT_EQ(shifts_[0], TShiftState{});
  EXPECT_EQ(shifts_[2], TShiftState{TShiftStateFlag::ssShift});
  EXPECT_EQ(shifts_[4], TShiftState{TShiftStateFlag::ssCtrl});
  EXPECT_EQ(senders_[0], edit_);
}

TEST_F(KeyDownTest, OnKeyDownRunsBeforeTheWidgetSeesTheKey) {
  // A value the box never holds, so that a handler that did not run cannot pass for one that saw
  // empty text.
  std::string textSeen = "unset";
  rewrite_ = [&](Word&) { textSeen = edit_->Text(); };
  QTest::keyClicks(native_, "a");
  EXPECT_EQ(textSeen, "");
  EXPECT_EQ(edit_->Text(), "a");
  EXPECT_EQ(keys_, (std::vector<Word>{'A'}));
}

TEST_F(KeyDownTest, KeyZeroStopsTheKeyOthersPass) {
  rewrite_ = [](Word& key) {
    // Zero drops the b, yet keys_ still lists 'B' because it was stored first.
    if (key == 'B') key = 0;
  };
  QTest::keyClicks(native_, "abc");
  EXPECT_EQ(edit_->Text(), "ac");
  EXPECT_EQ(keys_, (std::vector<Word>{'A', 'B', 'C'}));
}

TEST_F(KeyDownTest, AChangedKeyReachesTheControlInsteadOfThePressedOne) {
  rewrite_ = [](Word& key) {
    // The code 'X' arrives as a small x, since no Shift is held. The b is untouched.
    if (key == 'A') key = 'X';
  };
  QTest::keyClicks(native_, "ab");
  EXPECT_EQ(edit_->Text(), "xb");
  EXPECT_EQ(keys_, (std::vector<Word>{'A', 'B'}));
}

}  // namespace
}  // namespace vcl::qt::test
