// The window right after start-up.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "DemoWindow.h"
#include "filter/QuaerixField.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace demo::test {
namespace {

using DemoStartupTest = DemoWindowTest;

// Pairs of field name and caption, in the order the rows stand from top to bottom; the loop below
// relies on that order.
const std::vector<std::pair<std::string, std::string>> kShownFields = {
    {"PartNo", "Part.No"},
    {"Description", "Description"},
    {"Vendor", "Vendor name"},
    {"FieldDate", "Field Date"},
    {"FieldTrueBool", "Field Boolean"}};

TEST_F(DemoStartupTest, ShowsFiveFieldsSideBySideFromTheLeftWithTheFirstEditorFocused) {
  StartWindow();
  EXPECT_EQ(Native(&W())->windowTitle().toStdString(), "TQuaerix Demo (DAO) Run time creation");
  int previousTop = -1;
  for (const auto& [name, caption] : kShownFields) {
    // Adds the field's name to any failure inside the loop, which would otherwise not tell which
    // row was wrong.
    SCOPED_TRACE(name);
    auto* label = NativeAs<QLabel>(Field(name).CaptionLabel());
    QWidget* button = Native(Field(name).ConditionButton());
    QWidget* editor = Editor1(name);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(label->isVisible() && button->isVisible() && editor->isVisible());
    EXPECT_EQ(label->text().toStdString(), caption);
    // One row each, packed from the left: caption, button, editor.
    EXPECT_EQ(label->x(), 10);
    // Each control starts two pixels after the one before it ends: a label 60 wide at 10 puts the
    // button at 72, and a button 20 wide puts the editor at 94.
    EXPECT_EQ(button->x(), label->x() + label->width() + 2);
    EXPECT_EQ(editor->x(), button->x() + button->width() + 2);
    // Each label must lie lower than the last; starting from -1 lets the first one sit at 0.
    EXPECT_GT(label->y(), previousTop);
    previousTop = label->y();
  }
  // These two fields must have no caption control at all, rather than an invisible one.
  for (const char* hidden : {"VendorNo", "Pippo"})
    EXPECT_EQ(Field(hidden).CaptionLabel(), nullptr) << hidden;
  EXPECT_EQ(QApplication::focusWidget(), Editor1("PartNo"));
  EXPECT_TRUE(services_.Boxes.empty());
  Save(Grab(), "startup");
}

TEST_F(DemoStartupTest, TheGridAndBothMemosAreEmptyAndTheGridHasItsSixColumns) {
  StartWindow();
  EXPECT_TRUE(GridRows().empty());
  EXPECT_EQ(GridTitles(), (std::vector<std::string>{"Part.No", "Description", "Pippo", "Field Date",
                                                    "Vendor name", "Field Boolean"}));
  const std::vector<int> widths = GridColumnWidths();
  ASSERT_EQ(widths.size(), 6u);
  // Only the first five widths are compared; the sixth column just has to exist. The size is
  // asserted before, since begin() + 5 needs that many.
  EXPECT_EQ(std::vector<int>(widths.begin(), widths.begin() + 5),
            (std::vector<int>{56, 198, 61, 71, 102}));
  EXPECT_EQ(MemoText(W().MemoSQL), "");
  EXPECT_EQ(MemoText(W().MemoFilter), "");
}

TEST_F(DemoStartupTest, TheLayoutMenuOffersThreeLayoutsWithFaLeftChecked) {
  StartWindow();
  std::vector<std::pair<std::string, bool>> items;
  auto* arrowOf = NativeAs<QToolButton>(W().tbAlignment);
  ASSERT_NE(arrowOf, nullptr);
  // The click lands three pixels from the button's right edge, on the arrow that opens the menu.
  // The second function then works on the open menu, copies each item's text and check mark, and
  // closes it, so the comparison needs no live menu.
  WithMenu([&] { ClickAt(arrowOf, QPoint(arrowOf->width() - 3, arrowOf->height() / 2)); },
           [&](QMenu& menu) {
             for (QAction* a : menu.actions())
               items.emplace_back(a->text().toStdString(), a->isChecked());
             menu.close();
           });
  EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{
                       {"faLeft", true}, {"faRight", false}, {"faReport", false}}));
}

TEST_F(DemoStartupTest, ToolButtonsCarryTheirHintsAndTheWebLabelOpensItsAddress) {
  StartWindow();
  const std::vector<std::pair<vcl::TToolButton*, std::string>> hints = {
      {W().tbSearch, "Search for a record matching filter conditions"},
      {W().tbReset, "Clear all filter conditions"},
      {W().tbAlignment, "Alignment of filter fields"}};
  for (const auto& [button, hint] : hints) EXPECT_EQ(Native(button)->toolTip().toStdString(), hint);
  Click(Native(W().lblWeb));
  // The count is asserted first because the next lines read the first entry.
  ASSERT_EQ(services_.ShellOpens.size(), 1u);
  EXPECT_EQ(services_.ShellOpens[0], W().lblWeb->Caption());
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(services_.ShellOpens[0].rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace demo::test
