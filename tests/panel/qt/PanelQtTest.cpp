// The panel on the Qt widget set, driven as a person drives it: mouse clicks on the
// condition button and a choice in the real pop-up menu, typing into the native edit box,
// F1 with and without Shift, ticking a picker and clicking the check box round its cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "panel/qt/PanelQtFixture.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace quaerix {
namespace {

using db::TFieldType;
using vcl::Variant;

TEST_F(PanelQtTest, ChoosingFromTheRealMenuSetsTheTypeOfSearch) {
  TQuaerixField& f = Add("Description", TFieldType::ftString);
  OpenShown();
  const std::vector<std::string> shown = ChooseFromMenu(f, QStringLiteral("Compreso"));
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Uguale a", "Maggiore di", "Minore di", "Compreso",
                                      "Comincia con", "Contiene", "Diverso", "Non contiene valore",
                                      "Contiene valore", "-", "Maiuscole/minuscole"}));
  EXPECT_EQ(f.TypeSearch(), TTypeSearch::tsBetween);
  ASSERT_NE(f.Editor2(), nullptr);
  QLineEdit* second = Native<QLineEdit>(f.Editor2());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.Editor1()->Focused(); }, 1000));
}

TEST_F(PanelQtTest, ABooleanFieldsMenuOffersThreeTypes) {
  TQuaerixField& f = Add("FieldTrueBool", TFieldType::ftBoolean);
  OpenShown();
  EXPECT_EQ(ChooseFromMenu(f, QString()),
            (std::vector<std::string>{"Uguale a", "Non contiene valore", "Contiene valore"}));
  EXPECT_EQ(f.TypeSearch(), TTypeSearch::tsEgualTo);
}

TEST_F(PanelQtTest, TypingShowsUpperCaseAndClearsPreparedOnlyAtTheFirstCharacter) {
  TQuaerixField& f = Add("Description", TFieldType::ftString, TTypeSearch::tsStartingWith);
  f.SetCaseSensitive(false);
  OpenShown();
  QLineEdit* edit = Native<QLineEdit>(f.Editor1());
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(ClickInto(edit));
  rig.panel->SetPrepared(true);
  QTest::keyClick(edit, Qt::Key_B);
  EXPECT_FALSE(rig.panel->Prepared());
  rig.panel->SetPrepared(true);
  QTest::keyClicks(edit, "olt");
  EXPECT_TRUE(rig.panel->Prepared());
  EXPECT_EQ(edit->text(), QStringLiteral("BOLT"));
  EXPECT_TRUE(f.GetValue1().Identical(Variant("BOLT")));
  // Goes past the display width (10) and stops at the column's size (30).
  QTest::keyClicks(edit, "abcdefghijklmnopqrstuvwxyz0123456789");
  EXPECT_EQ(edit->text().size(), 30);
}

TEST_F(PanelQtTest, F1SearchesWithOrWithoutShiftAndF2DoesNot) {
  TQuaerixField& f = Add("Description", TFieldType::ftString, TTypeSearch::tsStartingWith);
  OpenShown();
  QLineEdit* edit = Native<QLineEdit>(f.Editor1());
  ASSERT_TRUE(ClickInto(edit));
  QTest::keyClicks(edit, "bo");
  QTest::keyClick(edit, Qt::Key_F2);
  EXPECT_EQ(searches, 0);
  QTest::keyClick(edit, Qt::Key_F1);
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(rig.query->Active());
  rig.panel->SetPrepared(false);
  QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(searches, 2);
  EXPECT_EQ(rig.ResultRows().size(), 2u);  // Bolt, bolt nut
  EXPECT_TRUE(services_.Boxes.empty());
}

TEST_F(PanelQtTest, TickingThePickerGivesItsDate) {
  TQuaerixField& f = Add("FieldDate", TFieldType::ftDateTime);
  OpenShown();
  QWidget* picker = vcl::qt::NativeWidget(f.Editor1());
  ASSERT_NE(picker, nullptr);
  QCheckBox* tick = picker->findChild<QCheckBox*>();
  ASSERT_NE(tick, nullptr);
  EXPECT_TRUE(f.GetValue1().IsNull());
  rig.panel->SetPrepared(true);
  QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(6, tick->height() / 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !f.GetValue1().IsNull(); }, 1000));
  EXPECT_EQ(vcl::DateOf(f.GetValue1().ToDateTime()), vcl::Date());
  EXPECT_FALSE(rig.panel->Prepared());
}

TEST_F(PanelQtTest, ClicksCycleTheCheckBox) {
  TQuaerixField& f = Add("FieldTrueBool", TFieldType::ftBoolean);
  OpenShown();
  QCheckBox* box = Native<QCheckBox>(f.Editor1());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
  const Variant expected[] = {Variant(true), Variant(false), Variant::Null()};
  const Qt::CheckState shown[] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_TRUE(f.GetValue1().Identical(expected[i]));
    EXPECT_EQ(box->checkState(), shown[i]);
  }
}

// A null test hides the editor that had the focus; the label in its place takes it, so the
// person stays on the field, and the search key works from there without a click. A type
// with an editor gives the editor the focus again.
TEST_F(PanelQtTest, ANullTestKeepsTheFocusOnTheFieldsLabelAndTheSearchKeyWorksThere) {
  TQuaerixField& part = Add("PartNo", TFieldType::ftFloat);
  TQuaerixField& description =
      Add("Description", TFieldType::ftString, TTypeSearch::tsStartingWith);
  OpenShown();
  QLineEdit* first = Native<QLineEdit>(part.Editor1());
  QLineEdit* next = Native<QLineEdit>(description.Editor1());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(ClickInto(first));
  ChooseFromMenu(part, QStringLiteral("Non contiene valore"));
  EXPECT_FALSE(first->isVisible());
  ASSERT_NE(part.NullLabel(), nullptr);
  QWidget* label = vcl::qt::NativeWidget(part.NullLabel());
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->hasFocus(); }, 1000));
  EXPECT_TRUE(part.NullLabel()->Focused());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(services_.Boxes.empty());

  ChooseFromMenu(part, QStringLiteral("Uguale a"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 1000));
  EXPECT_FALSE(label->isVisible());
  // The last field of the panel the same.
  ASSERT_TRUE(ClickInto(next));
  ChooseFromMenu(description, QStringLiteral("Contiene valore"));
  EXPECT_FALSE(next->isVisible());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return vcl::qt::NativeWidget(description.NullLabel())->hasFocus(); }, 1000));
}

// With the panel too short for its rows, Tab moves the focus to an editor below the shown
// part: the panel scrolls it into view, and Space then ticks a check box one can see.
TEST_F(PanelQtTest, TheFocusedEditorIsScrolledIntoView) {
  rig.panel->SetHeight(60);
  std::vector<TQuaerixField*> fields;
  for (const char* name : {"PartNo", "Description", "VendorNo", "FieldDate"})
    fields.push_back(&Add(name, name == std::string("Description") ? TFieldType::ftString
                                : name == std::string("FieldDate") ? TFieldType::ftDateTime
                                                                   : TFieldType::ftFloat));
  fields.push_back(&Add("FieldTrueBool", TFieldType::ftBoolean));
  OpenShown();
  // Inside the part of the panel that shows its rows.
  const auto inView = [&](const vcl::TWinControl* editor) {
    QWidget* w = vcl::qt::NativeWidget(editor);
    const QRect shown = w->parentWidget()->rect();
    return shown.contains(w->geometry());
  };
  ASSERT_TRUE(ClickInto(Native<QLineEdit>(fields[0]->Editor1())));
  for (std::size_t i = 1; i < fields.size(); ++i) {
    SCOPED_TRACE(i);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (fields[i - 1]->Editor2())  // the range's second picker comes first
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fields[i]->Editor1()->Focused(); }, 1000));
    EXPECT_TRUE(inView(fields[i]->Editor1()));
  }
  EXPECT_GT(rig.panel->VertScrollBar().Position(), 0);
  QCheckBox* box = Native<QCheckBox>(fields.back()->Editor1());
  ASSERT_NE(box, nullptr);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(fields.back()->GetValue1().Identical(Variant(true)));
  EXPECT_TRUE(inView(fields.back()->Editor1()));

  // Back up with Shift+Tab: the first editor comes into view again.
  for (int i = 0; i < 8 && !fields[0]->Editor1()->Focused(); ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_TRUE(fields[0]->Editor1()->Focused());
  EXPECT_TRUE(inView(fields[0]->Editor1()));
}

}  // namespace
}  // namespace quaerix
