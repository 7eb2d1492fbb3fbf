// The Qt services: modal message boxes, the application cursor, text measuring and the
// fonts that stand in for the classic ones.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>

#include "QtFixture.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtGraphics.h"

namespace vcl::qt::test {
namespace {

TEST(QtServicesTest, MessageBoxIsModalAndReturnsTheButtonPressed) {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  // MessageBox blocks until the box closes, so the timer is set first: it fires inside the box's
  // own event loop, where the box is the active modal widget. The captured locals outlive that
  // loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    // The click comes last because it closes the box; the values above are read while it is still
    // open.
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

// With OK as the only button, Qt lets Escape press it, so the caller gets IDOK and needs no case
// for a cancelled box.
TEST(QtServicesTest, EscapeOnAnOkBoxAnswersOk) {
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(QtServices().MessageBox("Tabella pippo inesistente", "Quaerix", MB_OK), IDOK);
}

// The box breaks its lines only outside a quoted tag or value. Laid out as the box's label
// draws it (word wrap in its font at its width, and narrower), no line of the shown text
// begins or ends inside "<?XML version = "1.0"?>" or the quoted value, and the blanks
// elsewhere stay blanks.
TEST(QtServicesTest, AMessageBoxNeverBreaksAQuotedTagOrValueOverTwoLines) {
  // The apostrophes in "dell'elenco" and "l'intestazione" stand near the quoted value on purpose:
  // neither may be taken for a quote that opens or closes a piece.
  const std::string message =
      "/home/anna/documenti/filtri/ricerca dei ricambi del magazzino centrale.txt non è un "
      "file di filtri: non comincia con <?XML version = \"1.0\"?> e il valore 'Bullone "
      "esagonale M12 zincato' dell'elenco dei ricambi resta intero, come l'intestazione che "
      "il file dovrebbe avere nella sua prima riga";
  QString shown;
  int width = 0;
  QFont font;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // Qt gives the label with the box's text this object name. Text, width and font are copied out
    // because the label goes with the box.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      shown = label->text();
      width = label->contentsRect().width();
      font = label->font();
    }
    // Escape is sent even when no label was found, so the box closes and the checks below report
    // the empty text instead of the test waiting.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  QtServices().MessageBox(message, "Quaerix", MB_OK | MB_ICONERROR);
  ASSERT_FALSE(shown.isEmpty());
  ASSERT_GT(width, 0);
  // Read as a person reads it (no-break spaces as blanks, the joiners unseen), the text is
  // the message.
  QString plain = shown;
  plain.replace(QChar(0x00A0), QChar(' ')).remove(QChar(0x2060));
  EXPECT_EQ(plain.toStdString(), message);
  EXPECT_TRUE(shown.contains(QStringLiteral(" dell'elenco dei ricambi resta intero, come ")));
  // Where the pieces lie in the shown text.
  const auto pieceAt = [&](const QString& opening, QChar closing) {
    // The closing sign is sought from the next character on, since a quoted value opens and closes
    // with the same apostrophe. The end is exclusive: a piece 'ab' at position 10 gives {10, 14}.
    // An opening that is not found gives -1 as the start, which the assertions below catch.
    const int from = static_cast<int>(shown.indexOf(opening));
    const int to = static_cast<int>(shown.indexOf(closing, from + 1)) + 1;
    return std::pair<int, int>{from, to};
  };
  const std::pair<int, int> tag = pieceAt(QStringLiteral("<"), QLatin1Char('>'));
  const std::pair<int, int> value = pieceAt(QStringLiteral("'Bullone"), QLatin1Char('\''));
  ASSERT_GE(tag.first, 0);
  ASSERT_GE(value.first, 0);
  for (const int w : {width, 220, 160}) {
    SCOPED_TRACE(w);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // The line gets its text only once its width is set, so its start and length are read after
      // this call.
      line.setLineWidth(w);
      ++lines;
      const int start = line.textStart();
      const int end = start + line.textLength();
      for (const auto& [from, to] : {tag, value}) {
        const std::string piece = shown.mid(from, to - from).toStdString();
        // The comparisons are strict because a line may start or end right at a piece's edge. For
        // a piece at {10, 14}, a line starting at 10 or 14 passes and one starting at 12 fails.
        EXPECT_FALSE(start > from && start < to) << "a line begins inside " << piece;
        EXPECT_FALSE(end > from && end < to) << "a line ends inside " << piece;
      }
    }
    layout.endLayout();
    // Without wrapping, the checks in the loop would pass without testing a single break.
    EXPECT_GT(lines, 2);  // long enough to wrap, at the box's own width too
  }
}

TEST(QtServicesTest, CursorGoesThroughTheApplicationOverrideCursor) {
  Screen().SetCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen().SetCursor(crHandPoint);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  // Two cursors were set before this, yet one return to the default leaves no override. Each new
  // cursor must therefore replace the last one on Qt's override stack, not pile up on it.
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
  // The slack of five pixels allows for a single letter's width being rounded, an error that ten
  // letters multiply.
  EXPECT_NEAR(*ten, 10 * *one, 5);
  TFont big;
  // A negative height gives the character size in pixels, so -22 is about twice the default font's
  // eleven.
  big.SetHeight(-22);
  EXPECT_GT(*QtServices().TextWidth(big, "A"), *one);
  EXPECT_EQ(*QtServices().TextWidth(font, ""), 0);
}

TEST(QtServicesTest, ClassicFontsBecomeACloseSansSerifOfTheSamePixelSize) {
  TFont font;  // "MS Sans Serif", 8 points
  const QFont native = ToQFont(font);
  // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
  EXPECT_EQ(native.pixelSize(), 11);
  // Where the classic font is installed no substitute is needed, so the family is checked only
  // without it.
  if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
    EXPECT_TRUE(native.family() == QStringLiteral("Liberation Sans") ||
                native.family() == QStringLiteral("DejaVu Sans"))
        << native.family().toStdString();
  }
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
  // Bold is set after the caption, so the width has to follow a change of font as well as of text.
  label->Font().SetStyle({TFontStyle::fsBold});
  ShowForm();
  const std::optional<int> width = QtServices().TextWidth(label->Font(), "Filter description :");
  ASSERT_TRUE(width.has_value());
  EXPECT_EQ(label->Width(), *width);
  EXPECT_EQ(Native<QLabel>(label)->width(), *width);
  // The label is already on screen here: a new caption must resize the native widget at once,
  // without another ShowForm.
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
  // QLabel has no clicked signal of its own, so OnClick depends on the label's peer turning mouse
  // events into a click.
  QTest::mouseClick(native, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vcl::qt::test
