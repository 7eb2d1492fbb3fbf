// State given to a control before its native widget exists shows in the widget once the
// form is shown: one test per kind of control.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimeEdit>
#include <QToolButton>

#include "QtFixture.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

// Sets properties on controls while the form is still hidden, shows the form, and then reads the
// Qt widgets that stand for them. The order is the point of the tests: whatever was stored before
// ShowForm has to be carried over when the widgets are created. Native finds the widget and casts
// it, so its null check also proves the widget's class. The picture kGlyph serves the two tests
// that need an image, each registering it under a resource number of its own before loading it.
const std::vector<std::string> kGlyph = {
    "16 16 2 1",        ". c None",         "X c #000080",      "................",
    "................", "................", "................", "..XXXXXXXXXXXX..",
    "..XXXXXXXXXXXX..", "................", "................", "................",
    "................", "..XXXXXXXXXXXX..", "..XXXXXXXXXXXX..", "................",
    "................", "................", "................"};

using PeerStateTest = QtFixture;

TEST_F(PeerStateTest, LabelShowsCaptionBoundsAlignmentFontAndHint) {
  auto* label = Make<TLabel>();
  // Autosizing is off so that the caption cannot resize the label away from the 90 by 25 checked
  // below.
  label->SetAutoSize(false);
  label->SetBounds(10, 12, 90, 25);
  // The tag in the caption must appear as typed, hence the check for plain text format further
  // down.
  label->SetCaption("Caption <b>");
  label->SetAlignment(TAlignment::taCenter);
  label->SetLayout(TTextLayout::tlCenter);
  label->Font().SetStyle({TFontStyle::fsBold});
  label->Font().SetColor(clBlue);
  // The part before the bar is the short hint and the only part the tool tip shows: "A hint".
  label->SetHint("A hint|longer help");
  label->SetShowHint(true);
  // No native widget exists yet, so the values above can only be held by the control.
  EXPECT_EQ(NativeWidget(label), nullptr);

  ShowForm();
  auto* native = Native<QLabel>(label);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->text(), QStringLiteral("Caption <b>"));
  EXPECT_EQ(native->textFormat(), Qt::PlainText);
  EXPECT_EQ(native->geometry(), QRect(10, 12, 90, 25));
  EXPECT_EQ(native->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_TRUE(native->font().bold());
  // Pure blue tells a right conversion from one that swaps red and blue, which would give (255, 0,
  // 0).
  EXPECT_EQ(native->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(native->toolTip(), QStringLiteral("A hint"));
  EXPECT_TRUE(native->isVisible());
}

TEST_F(PeerStateTest, ButtonShowsCaptionAndDisabledState) {
  auto* button = Make<TButton>();
  button->SetBounds(20, 30, 75, 25);
  button->SetCaption("&Save");
  button->SetEnabled(false);
  ShowForm();
  auto* native = Native<QPushButton>(button);
  ASSERT_NE(native, nullptr);
  // Qt marks the shortcut letter with the same ampersand, so the caption passes through unchanged.
  EXPECT_EQ(native->text(), QStringLiteral("&Save"));
  EXPECT_FALSE(native->isEnabled());
  EXPECT_EQ(native->geometry(), QRect(20, 30, 75, 25));
}

TEST_F(PeerStateTest, EditShowsTextLimitReadOnlyAndColour) {
  auto* edit = Make<TEdit>();
  edit->SetText("abc");
  edit->SetMaxLength(5);
  edit->SetReadOnly(true);
  edit->SetColor(clYellow);
  auto* masked = Make<TMaskEdit>();
  masked->SetTop(40);
  masked->SetText("masked");
  masked->SetBorderStyle(TBorderStyle::bsNone);
  ShowForm();
  auto* native = Native<QLineEdit>(edit);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->text(), QStringLiteral("abc"));
  EXPECT_EQ(native->maxLength(), 5);
  EXPECT_TRUE(native->isReadOnly());
  // Base is the palette role Qt paints behind the text of an entry field; Window would leave the
  // field itself uncoloured.
  EXPECT_EQ(native->palette().color(QPalette::Base), QColor(255, 255, 0));
  auto* nativeMasked = Native<QLineEdit>(masked);
  ASSERT_NE(nativeMasked, nullptr);
  EXPECT_EQ(nativeMasked->text(), QStringLiteral("masked"));
  EXPECT_FALSE(nativeMasked->hasFrame());
}

TEST_F(PeerStateTest, ComboBoxShowsItemsChoiceAndStyle) {
  auto* box = Make<TComboBox>();
  box->SetStyle(TComboBoxStyle::csDropDownList);
  // The items go in before the index, since index 1 can only name an entry that exists.
  box->Items().SetStrings({"Alpha", "Beta", "Gamma"});
  box->SetItemIndex(1);
  ShowForm();
  auto* native = Native<QComboBox>(box);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->count(), 3);
  EXPECT_EQ(native->currentIndex(), 1);
  EXPECT_EQ(native->currentText(), QStringLiteral("Beta"));
  EXPECT_FALSE(native->isEditable());
}

TEST_F(PeerStateTest, CheckBoxShowsGrayedStateAndCaption) {
  auto* box = Make<TCheckBox>();
  // Grayed is the third state of the box, which Qt calls PartiallyChecked.
  box->SetAllowGrayed(true);
  box->SetState(TCheckBoxState::cbGrayed);
  box->SetCaption("Maybe");
  ShowForm();
  auto* native = Native<QCheckBox>(box);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(native->text(), QStringLiteral("Maybe"));
}

TEST_F(PeerStateTest, MemoShowsLinesAndItsLook) {
  auto* memo = Make<TMemo>();
  memo->Lines().SetStrings({"one", "two"});
  memo->SetReadOnly(true);
  memo->SetScrollBars(TScrollStyle::ssVertical);
  memo->SetWordWrap(false);
  memo->SetBorderStyle(TBorderStyle::bsNone);
  memo->SetColor(clBtnFace);
  ShowForm();
  auto* native = Native<QPlainTextEdit>(memo);
  ASSERT_NE(native, nullptr);
  // Lines are joined by one newline, with none after the last.
  EXPECT_EQ(native->toPlainText(), QStringLiteral("one\ntwo"));
  EXPECT_TRUE(native->isReadOnly());
  // The bar is asked for by the style, so it shows even though two short lines need no scrolling.
  EXPECT_EQ(native->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(native->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(native->frameShape(), QFrame::NoFrame);
  // clBtnFace is a system colour, so the expected value is looked up in the application's palette
  // and not written as fixed numbers.
  EXPECT_EQ(native->palette().color(QPalette::Base),
            QApplication::palette().color(QPalette::Button));
}

TEST_F(PeerStateTest, SpeedButtonShowsGlyphFlatDownAndHint) {
  // The number must be registered before LoadFromResourceID looks it up.
  RegisterBitmapResource(9500, kGlyph);
  auto* button = Make<TSpeedButton>();
  button->SetBounds(5, 5, 25, 25);
  button->SetFlat(true);
  button->Glyph().LoadFromResourceID(9500);
  button->SetDown(true);
  button->SetHint("Uguale a");
  button->SetShowHint(true);
  ShowForm();
  auto* native = Native<QToolButton>(button);
  ASSERT_NE(native, nullptr);
  EXPECT_TRUE(native->autoRaise());
  EXPECT_TRUE(native->isDown());
  EXPECT_FALSE(native->icon().isNull());
  EXPECT_EQ(native->iconSize(), QSize(16, 16));
  EXPECT_EQ(native->toolTip(), QStringLiteral("Uguale a"));
  // A speed button leaves the focus where it was when it is clicked.
  EXPECT_EQ(native->focusPolicy(), Qt::NoFocus);
  // Magenta ("None") is transparent in the picture the button draws.
  const QImage image = native->icon().pixmap(16, 16).toImage();
  // Row 0 of kGlyph is all dots, the colour None, so its first pixel must be fully transparent.
  // Row 4 begins with two dots, so the pixel at x = 3 is an X, dark blue.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(QColor(image.pixel(3, 4)), QColor(0, 0, 0x80));
  UnregisterBitmapResource(9500);
}

TEST_F(PeerStateTest, PickerShowsKindCheckBoxAndValue) {
  auto* picker = Make<TDateTimePicker>();
  picker->SetKind(TDateTimeKind::dtkTime);
  picker->SetShowCheckbox(true);
  picker->SetChecked(false);
  // Date and time are one number, whole days plus a fraction of a day; the time kind shows only
  // the fraction.
  picker->SetDateTime(EncodeDate(2024, 5, 6) + EncodeTime(13, 14, 15, 0));
  ShowForm();
  QWidget* native = NativeWidget(picker);
  ASSERT_NE(native, nullptr);
  // The picker is one widget with the editor and the check box as children, so both are looked up
  // by class.
  auto* time = native->findChild<QTimeEdit*>();
  auto* check = native->findChild<QCheckBox*>();
  ASSERT_NE(time, nullptr);
  ASSERT_NE(check, nullptr);
  // QDateEdit and QTimeEdit both derive from QDateTimeEdit but not from each other, so the class
  // found tells the kind.
  EXPECT_EQ(native->findChild<QDateEdit*>(), nullptr);
  EXPECT_EQ(time->time(), QTime(13, 14, 15));
  EXPECT_TRUE(check->isVisible());
  EXPECT_FALSE(check->isChecked());
}

TEST_F(PeerStateTest, ToolButtonsShowImagesStyleAndCaption) {
  auto* images = new TImageList(form_);
  RegisterBitmapResource(9501, kGlyph);
  // Added twice to fill indexes 0 and 1, which makes the button's image index 1 valid.
  images->AddResource(9501);
  images->AddResource(9501);
  // The registration ends before any widget exists, so the icon found later shows that the image
  // list holds on to its pictures.
  UnregisterBitmapResource(9501);
  auto* bar = Make<TToolBar>();
  bar->SetFlat(true);
  bar->SetImages(images);
  auto* menu = new TPopupMenu(form_);
  auto* drop = new TToolButton(form_);
  drop->SetParent(bar);
  drop->SetStyle(TToolButtonStyle::tbsDropDown);
  drop->SetImageIndex(1);
  drop->SetCaption("Alignment");
  drop->SetDropdownMenu(menu);
  ShowForm();
  auto* native = Native<QToolButton>(drop);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->popupMode(), QToolButton::MenuButtonPopup);
  EXPECT_FALSE(native->icon().isNull());
  // The caption is set, yet only the icon is to be shown.
  EXPECT_EQ(native->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_TRUE(native->autoRaise());
  // The tool bar places its buttons, so the native geometry is compared with the control's own
  // bounds and not with constants.
  EXPECT_EQ(native->geometry(), QRect(drop->Left(), drop->Top(), drop->Width(), drop->Height()));
}

TEST_F(PeerStateTest, PanelAndSplitterShowColourBoundsAndCursor) {
  auto* panel = Make<TPanel>();
  panel->SetAlign(TAlign::alTop);
  panel->SetHeight(62);
  panel->SetColor(clAqua);
  panel->SetCaption("Panel");
  auto* splitter = Make<TSplitter>();
  splitter->SetAlign(TAlign::alTop);
  splitter->SetHeight(3);
  ShowForm();
  QWidget* nativePanel = NativeWidget(panel);
  ASSERT_NE(nativePanel, nullptr);
  // Aligned to the top, the panel takes the form's full client width and keeps only its height of
  // 62.
  EXPECT_EQ(nativePanel->geometry(), QRect(0, 0, form_->ClientWidth(), 62));
  // A plain QWidget child does not paint its Window colour unless this flag is on.
  EXPECT_TRUE(nativePanel->autoFillBackground());
  EXPECT_EQ(nativePanel->palette().color(QPalette::Window), QColor(0, 255, 255));
  QWidget* nativeSplitter = NativeWidget(splitter);
  ASSERT_NE(nativeSplitter, nullptr);
  // Both controls are aligned to the top, so the splitter starts where the 62 pixels of the panel
  // end.
  EXPECT_EQ(nativeSplitter->geometry().top(), 62);
  // A splitter lying across the form is dragged up and down, which calls for the vertical cursor.
  EXPECT_EQ(nativeSplitter->cursor().shape(), Qt::SplitVCursor);
}

TEST_F(PeerStateTest, ScrollBoxShowsBorderAndScrollRange) {
  auto* box = Make<TScrollBox>();
  box->SetBounds(0, 0, 200, 100);
  auto* child = Make<TButton>(box);
  // The button ends at 300 + 25 = 325, far below the box's height of 100, and this is what creates
  // a vertical scroll range.
  child->SetBounds(10, 300, 75, 25);
  ShowForm();
  auto* frame = Native<QFrame>(box);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
  QScrollBar* vertical = nullptr;
  // Looking at direct children only keeps out scroll bars that belong to controls inside the box.
  for (auto* bar : frame->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (bar->orientation() == Qt::Vertical) vertical = bar;
  ASSERT_NE(vertical, nullptr);
  EXPECT_TRUE(vertical->isVisible());
  EXPECT_EQ(vertical->maximum(), box->VertScrollBar().MaxPosition());
  EXPECT_GT(vertical->maximum(), 0);
}

TEST_F(PeerStateTest, FormShowsCaptionAndIsCentredOnTheScreen) {
  form_->SetCaption("Centred");
  form_->SetBounds(0, 0, 300, 200);
  // The position overrides the left and top of 0 given above, while the size of 300 by 200 stays.
  form_->SetPosition(TPosition::poScreenCenter);
  ShowForm();
  QWidget* window = NativeWidget(form_);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Centred"));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(window->size(), QSize(300, 200));
  // On an available area of 800 by 600 this gives (250, 200).
  EXPECT_EQ(window->frameGeometry().topLeft(),
            QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2));
}

}  // namespace
}  // namespace vcl::qt::test
