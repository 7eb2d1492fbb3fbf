// The layout menu of the tool bar and the condition menu of a filter field.
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "DemoWindow.h"
#include "filter/QuaerixField.h"
#include "panel/Quaerix.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

using quaerix::TFieldAlignment;

// Takes snapshots of the panel's layout and of the menu's check marks, so that a test can compare
// the state before and after a menu choice as whole values.
class DemoLayoutMenuTest : public DemoWindowTest {
 protected:
  struct Row {
    QRect Caption, Button, Editor;
    // Compares all three rectangles, position and size, so comparing two vectors of rows notices a
    // shift of a single pixel.
    bool operator==(const Row&) const = default;
  };
  // The widgets are looked up anew on each call and their geometry is copied, so an earlier result
  // stays as it was when the layout changes.
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (const char* name : {"PartNo", "Description", "Vendor", "FieldDate", "FieldTrueBool"})
      rows.push_back(Row{Native(Field(name).CaptionLabel())->geometry(),
                         Native(Field(name).ConditionButton())->geometry(),
                         Editor1(name)->geometry()});
    return rows;
  }
  std::vector<bool> Checks() const {
    return {W().faLeft1->Checked(), W().faRight1->Checked(), W().faReport1->Checked()};
  }
};

TEST_F(DemoLayoutMenuTest, FaReportLinesTheButtonsAndEditorsUpInColumnsAndMovesTheCheck) {
  StartWindow();
  ChooseFromDropDown(W().tbAlignment, "faReport");

  EXPECT_EQ(W().Quaerix1->FieldAlignment(), TFieldAlignment::faReport);
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
  const std::vector<Row> rows = Rows();
  // The columns depend on the widest caption: if that is 80 wide, every button starts at 92, which
  // is the margin of 10, the caption and a gap of 2, and every editor at 119.
  int widestCaption = 0;
  for (const Row& r : rows) widestCaption = std::max(widestCaption, r.Caption.width());
  for (const Row& r : rows) {
    EXPECT_EQ(r.Caption.x(), 10);
    EXPECT_EQ(r.Button.x(), widestCaption + 12);
    EXPECT_EQ(r.Editor.x(), widestCaption + 39);
  }
  Save(Grab(), "layout-faReport");

  // Once more: the layout runs again and everything stays where it is.
  ChooseFromDropDown(W().tbAlignment, "faReport");
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
}

// The rows are recorded before the first switch, so the return to faLeft is held against the
// start-up layout and not against computed positions.
TEST_F(DemoLayoutMenuTest, FaRightPacksTheRowsAgainstTheRightEdgeAndFaLeftBringsThemBack) {
  StartWindow();
  const std::vector<Row> left = Rows();
  ChooseFromDropDown(W().tbAlignment, "faRight");

  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
  const int clientWidth = W().Quaerix1->ClientWidth();
  for (const Row& r : Rows()) {
    EXPECT_GT(r.Caption.x(), 10);
    // Unlike in faReport, each button follows its own caption: a caption at 50 that is 60 wide
    // puts the button at 112, and the buttons need not line up.
    EXPECT_EQ(r.Button.x(), r.Caption.x() + r.Caption.width() + 2);
    EXPECT_EQ(r.Editor.x(), r.Button.x() + r.Button.width() + 2);
    EXPECT_LE(r.Editor.x() + r.Editor.width(), clientWidth - 12);
  }

  ChooseFromDropDown(W().tbAlignment, "faLeft");
  EXPECT_EQ(Rows(), left);
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false}));
}

TEST_F(DemoLayoutMenuTest, TheConditionMenuOffersTheTypesOfSearchOfTheFieldAndSwitchesIt) {
  StartWindow();
  QWidget* button = Native(Field("PartNo").ConditionButton());
  std::vector<std::string> offered;
  WithMenu([&] { Click(button); },
           [&](QMenu& menu) {
             // The texts are collected before the item is clicked, while the menu is still open;
             // separators carry no choice and are left out.
             for (QAction* a : menu.actions())
               if (!a->isSeparator()) offered.push_back(a->text().toStdString());
             // The window with the menu over it, as the user sees it.
             QImage picture = Grab();
             QPainter painter(&picture);
             // The menu is a window of its own and is not part of the grabbed picture, so it is
             // drawn in at its screen position converted to the demo window's coordinates.
             painter.drawImage(Native(&W())->mapFromGlobal(menu.pos()), menu.grab().toImage());
             painter.end();
             Save(picture, "condition-menu");
             ClickMenuItem(menu, "Maggiore di");
           });
  // A number field: every type but the two text ones, and the case switch.
  EXPECT_EQ(offered, (std::vector<std::string>{"Uguale a", "Maggiore di", "Minore di", "Compreso",
                                               "Diverso", "Non contiene valore", "Contiene valore",
                                               "Maiuscole/minuscole"}));
  EXPECT_EQ(Field("PartNo").TypeSearch(), quaerix::TTypeSearch::tsGreaterThen);
  // The button was looked up before the choice, so this also relies on the same widget staying in
  // place when the condition changes.
  EXPECT_EQ(button->toolTip().toStdString(), "Maggiore di");
}

}  // namespace
}  // namespace demo::test
