/*
 * Turns Qt key codes and modifiers into the classic 16-bit virtual-key codes, and classic codes
 * back into Qt keys and typed text. VirtualKeyOf tries three tables in turn: the named keys, then
 * the keypad if the event carries the keypad modifier, then the printable keys of the US layout.
 * The two directions are not exact inverses: several Qt keys fold into one classic code, and
 * QtKeyOf gives 0 for punctuation and for the keypad's operators. No state is kept between calls.
 */
#include "vcl/qt/QtKeys.h"

namespace vcl::qt {

namespace {

// Keypad codes of the classic set.
constexpr Word kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D, kDecimal = 0x6E,
               kDivide = 0x6F;
// Punctuation keys of the US layout.
constexpr Word kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
               kOem2 = 0xBF, kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE;

// Meant only for events with the keypad modifier, since Qt uses the same codes for the main row:
// Key_5 gives 0x60 + 5 = 0x65 here, but '5' (0x35) in PrintableKey.
std::optional<Word> KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>(kNumpad0 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk:
      return kMultiply;
    case Qt::Key_Plus:
      return kAdd;
    case Qt::Key_Minus:
      return kSubtract;
    // The keypad's decimal key types a point or a comma depending on the keyboard layout; both are
    // the same key.
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return kDecimal;
    case Qt::Key_Slash:
      return kDivide;
    default:
      return std::nullopt;
  }
}

// Qt reports the character a shifted key produces; the classic code is the key's own.
std::optional<Word> PrintableKey(int key) {
  // Qt's codes for letters and digits are their ASCII values, as the classic ones are, so they
  // pass unchanged. A letter is its capital with or without Shift.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<Word>(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>(key);
  switch (key) {
    case Qt::Key_Space:
      return VK_SPACE;
    // From here to '9' come the shifted digits: Shift+1 arrives as Key_Exclam and must give '1',
    // while the Shift itself is reported by ShiftStateOf.
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    // The keypad's asterisk does not get here: VirtualKeyOf has already had kMultiply for it from
    // KeypadKey.
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return kOem1;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return kOemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return kOemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return kOemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return kOemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return kOem2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return kOem3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return kOem4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return kOem5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return kOem6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return kOem7;
    default:
      return std::nullopt;
  }
}

// The function keys are consecutive in both sets, so an offset is enough: Key_F5 gives VK_F1 + 4.
std::optional<Word> SpecialKey(int key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab; the classic code is plain Tab, told
    // apart by the shift state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Menu:
      return VK_APPS;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Word> VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (auto special = SpecialKey(key)) return special;
  // A keypad key that KeypadKey does not list, such as an equals sign, still falls through to
  // PrintableKey.
  if (event.modifiers().testFlag(Qt::KeypadModifier)) {
    if (auto pad = KeypadKey(key)) return pad;
  }
  return PrintableKey(key);
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift.Include(TShiftStateFlag::ssShift);
  if (modifiers.testFlag(Qt::ControlModifier)) shift.Include(TShiftStateFlag::ssCtrl);
  if (modifiers.testFlag(Qt::AltModifier)) shift.Include(TShiftStateFlag::ssAlt);
  return shift;
}

// Expects the bare key code: ShortCutText masks the shift flags off a short-cut first, and takes 0
// to mean that there is nothing to show.
int QtKeyOf(Word key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  if (key >= VK_F1 && key <= VK_F1 + 23) return Qt::Key_F1 + (key - VK_F1);
  // Qt tells keypad digits apart by modifier, not by code, so 0x65 and '5' both give Key_5 and the
  // keypad origin is lost.
  if (key >= kNumpad0 && key <= kNumpad0 + 9) return Qt::Key_0 + (key - kNumpad0);
  switch (key) {
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case VK_END:
      return Qt::Key_End;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_SHIFT:
      return Qt::Key_Shift;
    case VK_CONTROL:
      return Qt::Key_Control;
    case VK_MENU:
      return Qt::Key_Alt;
    case VK_APPS:
      return Qt::Key_Menu;
    default:
      return 0;
  }
}

QString TextOfKey(Word key, TShiftState shift) {
  if (shift.Contains(TShiftStateFlag::ssCtrl) || shift.Contains(TShiftStateFlag::ssAlt))
    return QString();
  if (key >= 'A' && key <= 'Z') {
    // The classic code is the capital's, so lower case is made by offset: 0x43 - 'A' + 'a' is 'c'.
    // Only ssShift picks the case; Caps Lock plays no part.
    const char c = shift.Contains(TShiftStateFlag::ssShift) ? static_cast<char>(key)
                                                            : static_cast<char>(key - 'A' + 'a');
    return QString(QLatin1Char(c));
  }
  if (key >= '0' && key <= '9') return QString(QLatin1Char(static_cast<char>(key)));
  if (key >= kNumpad0 && key <= kNumpad0 + 9)
    return QString(QLatin1Char(static_cast<char>('0' + key - kNumpad0)));
  if (key == VK_SPACE) return QStringLiteral(" ");
  return QString();
}

}  // namespace vcl::qt
