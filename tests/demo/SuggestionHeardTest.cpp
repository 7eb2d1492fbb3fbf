// What a screen reader hears of the list of suggestions under Description. The keyboard
// focus stays in the edit box while Up and Down move in the list; the accessibility bus is
// told that the highlighted item of the list (a list of items named by their values) has
// the focus and is selected, which a reader announces, and once the list closes, or no
// value is highlighted any more, that the focus is in the edit box again.
#include <QAccessible>

#include "SuggestionSteps.h"
#include "support/qt/AccessibleEvents.h"

namespace demo::test {
namespace {

using DemoSuggestionHeardTest = DemoSuggestionSteps;
using vcl::qt::test::AccessibleEventLog;

TEST_F(DemoSuggestionHeardTest, TheReaderFollowsTheHighlightedValueAndComesBackToTheEditor) {
  AccessibleEventLog events;
  StartWindow();
  Retype("hex b");
  const std::vector<std::string> offered = Offered();
  ASSERT_GE(offered.size(), 2u);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), static_cast<int>(offered.size()));

  const struct {
    Qt::Key key;
    int row;
  } steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.row);
    events.Clear();
    QTest::keyClick(Description(), step.key);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Description());
    EXPECT_EQ(events.Children(List(), QAccessible::Focus), QList<int>{step.row});
    EXPECT_TRUE(events.Children(List(), QAccessible::SelectionAdd).contains(step.row) ||
                events.Children(List(), QAccessible::Selection).contains(step.row));
    EXPECT_EQ(events.Count(Description(), QAccessible::Focus), 0);
    QAccessibleInterface* item = list->child(step.row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name).toStdString(),
              offered[static_cast<std::size_t>(step.row)]);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    for (int i = 0; i < list->childCount(); ++i) EXPECT_EQ(list->child(i)->state().selected, i == step.row) << i;
  }

  // Escape closes the list: the focus is the edit box's again, on the bus too.
  events.Clear();
  QTest::keyClick(Description(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(events.Count(Description(), QAccessible::Focus), 1);
  EXPECT_EQ(QApplication::focusWidget(), Description());
  EXPECT_EQ(Description()->text().toStdString(), "hex b");

  // A value taken with Enter the same.
  Retype("hex b");
  ASSERT_TRUE(ListShown());
  QTest::keyClick(Description(), Qt::Key_Down);
  events.Clear();
  QTest::keyClick(Description(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(Description()->text().toStdString(), offered[0]);
  EXPECT_EQ(events.Count(Description(), QAccessible::Focus), 1);

  // Typing on while a value is highlighted: new values, none highlighted, and the focus is
  // the edit box's again.
  Retype("hex b");
  QTest::keyClick(Description(), Qt::Key_Down);
  events.Clear();
  QTest::keyClick(Description(), Qt::Key_Backspace);
  WaitForList();
  EXPECT_EQ(events.Count(Description(), QAccessible::Focus), 1);

  // A list closed with nothing highlighted never had the reader: nothing to tell.
  Retype("hex b");
  ASSERT_TRUE(ListShown());
  events.Clear();
  QTest::keyClick(Description(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(events.Count(Description(), QAccessible::Focus), 0);
}

}  // namespace
}  // namespace demo::test
