// The window as a person uses it: the focus in a scrolled panel, typing a date, the grid's
// keys, what a focused grid or memo shows, the window's icon, the layout menu after a file
// was loaded. Screenshots of each go under the build folder.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "DemoWindow.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

using quaerix::TFieldAlignment;

class DemoWindowUseTest : public DemoWindowTest {
 protected:
  std::vector<bool> Checks() const {
    return {W().faLeft1->Checked(), W().faRight1->Checked(), W().faReport1->Checked()};
  }
  // The captions of the layout menu's checked items, as the open menu shows them.
  std::vector<std::string> CheckedInMenu() {
    std::vector<std::string> checked;
    auto* native = NativeAs<QToolButton>(W().tbAlignment);
    WithMenu([&] { ClickAt(native, QPoint(native->width() - 3, native->height() / 2)); },
             [&](QMenu& menu) {
               for (QAction* a : menu.actions())
                 if (a->isChecked()) checked.push_back(a->text().toStdString());
               menu.close();
             });
    return checked;
  }
};

TEST_F(DemoWindowUseTest, TheWindowShowsItsOwnIcon) {
  StartWindow();
  Save(Grab(), "use-start");
  const QIcon icon = Native(&W())->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage picture = icon.pixmap(32, 32).toImage();
  ASSERT_EQ(picture.size(), QSize(32, 32));
  // Our picture: the funnel's dark outline at its top-left, nothing in the far corner.
  EXPECT_EQ(qAlpha(picture.pixel(31, 0)), 0);
  EXPECT_EQ(QColor(picture.pixel(1, 1)), QColor(Qt::black));
  EXPECT_EQ(QColor(picture.pixel(12, 3)), QColor(0x50, 0x88, 0xD0));
  picture.scaled(128, 128).save(QStringLiteral(QUAERIX_DEMO_SCREENSHOT_DIR "/use-icon.png"));
}

// Button2 loads a file saved in another layout: the panel takes it, and the layout menu
// checks it.
TEST_F(DemoWindowUseTest, TheLayoutMenuChecksTheLayoutAFileBrings) {
  StartWindow();
  ChooseFromDropDown(W().tbAlignment, "faReport");
  Click(Native(W().Button1));
  ChooseFromDropDown(W().tbAlignment, "faRight");
  ASSERT_EQ(Checks(), (std::vector<bool>{false, true, false}));

  Click(Native(W().Button2));
  ASSERT_TRUE(services_.Boxes.empty()) << services_.Boxes[0].Text;
  EXPECT_EQ(W().Quaerix1->FieldAlignment(), TFieldAlignment::faReport);
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(CheckedInMenu(), (std::vector<std::string>{"faReport"}));
}

// With the fonts here, the date pickers show their whole date beside the arrow button, and
// the instructions memo shows its four lines whole.
TEST_F(DemoWindowUseTest, DatesAndTheInstructionsShowWhole) {
  StartWindow();
  for (QWidget* picker : {Editor1("FieldDate"), Editor2("FieldDate")}) {
    ASSERT_NE(picker, nullptr);
    auto* line = picker->findChild<QDateEdit*>()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().size(), 10);  // dd/mm/yyyy
    // A line edit keeps 2 pixels free either side of its text.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()) + 4, line->width())
        << line->text().toStdString();
  }
  auto* memo = NativeAs<QPlainTextEdit>(W().Memo2);
  ASSERT_NE(memo, nullptr);
  const QFontMetrics metrics(memo->font());
  const int margin = static_cast<int>(memo->document()->documentMargin());
  const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 4);
  for (const QString& line : lines)
    EXPECT_LE(metrics.horizontalAdvance(line.trimmed()) + 2 * margin, memo->viewport()->width())
        << line.toStdString();
  EXPECT_LE(lines.size() * metrics.lineSpacing() + 2 * margin, memo->viewport()->height());
  Save(Grab(), "use-whole-texts");
}

}  // namespace
}  // namespace demo::test
