// The Qt services: modal message boxes, the application cursor, text measuring and the
// fonts that stand in for the classic ones.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "QtFixture.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtGraphics.h"

namespace vcl::qt::test {
namespace {

// These tests run QtServices, ToQFont and TLabel against real Qt objects and read the result back
// from Qt itself. MessageBox blocks until it is answered, so each dialog test queues its reply on
// a zero timer before making the call. Measured widths depend on the installed fonts, so they are
// checked by ranges and comparisons. The label tests add the QtFixture form and compare the
// control with its native widget.
TEST(QtServicesTest, MessageBoxIsModalAndReturnsTheButtonPressed) {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  // The timer has to be set before MessageBox is called, because that call returns only once the
  // box is closed. The callback runs inside the box's own event loop, while the captured locals
  // are still alive.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    // The click comes last because it ends the dialog; the text, title, icon and button count must
    // be read while the box is still open.
    box->button(QMessageBox::No)->click();
  });
  const int result =
      QtServices().MessageBox("Delete the filter?", "Quaerix", MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(result, IDNO);
  EXPECT_EQ(text, QStringLiteral("Delete the filter?"));
  EXPECT_EQ(title, QStringLiteral("Quaerix"));
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, 2);
}

// Escape answers IDOK here because QMessageBox treats a sole button as its escape button.
TEST(QtServicesTest, EscapeOnAnOkBoxAnswersOk) {
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(QtServices().MessageBox("Tabella pippo inesistente", "Quaerix", MB_OK), IDOK);
}

TEST(QtServicesTest, CursorGoesThroughTheApplicationOverrideCursor) {
  Screen().SetCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack. Two cursors are set but one crDefault must leave no
  // override at all, so the second call has to replace the first rather than push on top of it.
  Screen().SetCursor(crHandPoint);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtServicesTest, TextWidthFollowsTheTextAndTheFont) {
  TFont font;
  const std::optional<int> one = QtServices().TextWidth(font, "A");
  const std::optional<int> ten = QtServices().TextWidth(font, "AAAAAAAAAA");
  ASSERT_TRUE(one.has_value());
  ASSERT_TRUE(ten.has_value());
  EXPECT_GE(*one, 5);
  EXPECT_LE(*one, 10);
  // Ten letters need not measure exactly ten times one letter, since single widths are rounded to
  // whole pixels; hence the tolerance of 5.
  EXPECT_NEAR(*ten, 10 * *one, 5);
  TFont big;
  // A negative height gives the character size in pixels, so this font is 22 pixels high against
  // the default 11.
  big.SetHeight(-22);
  EXPECT_GT(*QtServices().TextWidth(big, "A"), *one);
  EXPECT_EQ(*QtServices().TextWidth(font, ""), 0);
}

TEST(QtServicesTest, ClassicFontsBecomeACloseSansSerifOfTheSamePixelSize) {
  TFont font;  // "MS Sans Serif", 8 points
  const QFont native = ToQFont(font);
  // 8 points at 96 dots per inch make 8 * 96 / 72 = 10.67 pixels, rounded to 11.
  EXPECT_EQ(native.pixelSize(), 11);
  // Where the host does have the classic font no substitute is needed, so the family is checked
  // only in its absence.
  if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
    EXPECT_TRUE(native.family() == QStringLiteral("Liberation Sans") ||
                native.family() == QStringLiteral("DejaVu Sans"))
        << native.family().toStdString();
  }
  // A name that is not one of the classic fonts must come through unchanged, together with its
  // styles.
  font.SetName("DejaVu Sans Mono");
  font.SetStyle({TFontStyle::fsItalic, TFontStyle::fsUnderline});
  const QFont mono = ToQFont(font);
  EXPECT_EQ(mono.family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_TRUE(mono.italic());
  EXPECT_TRUE(mono.underline());
}

using LabelTest = QtFixture;

TEST_F(LabelTest, AutoSizeTakesTheWidthOfTheMeasuredText) {
  auto* label = Make<TLabel>();
  label->SetCaption("Filter description :");
  // The bold style is set after the caption, so the size has to follow a font change as well as a
  // text change.
  label->Font().SetStyle({TFontStyle::fsBold});
  ShowForm();
  const std::optional<int> width = QtServices().TextWidth(label->Font(), "Filter description :");
  ASSERT_TRUE(width.has_value());
  EXPECT_EQ(label->Width(), *width);
  EXPECT_EQ(Native<QLabel>(label)->width(), *width);
  // The form is already showing, so this also proves that a later caption change resizes the live
  // widget.
  label->SetCaption("Short");
  EXPECT_EQ(Native<QLabel>(label)->width(), *QtServices().TextWidth(label->Font(), "Short"));
}

TEST_F(LabelTest, AClickOnALabelFiresOnClick) {
  auto* label = Make<TLabel>();
  label->SetCaption("http://www.example.com");
  label->SetCursor(crHandPoint);
  int clicks = 0;
  label->OnClick = [&](TObject*) { ++clicks; };
  ShowForm();
  auto* native = Native<QLabel>(label);
  EXPECT_EQ(native->cursor().shape(), Qt::PointingHandCursor);
  // QTest delivers the press and release before it returns, so the count can be checked without
  // running the event loop.
  QTest::mouseClick(native, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vcl::qt::test
