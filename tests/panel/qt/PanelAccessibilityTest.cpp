// What a screen reader hears of the panel's fields, read through Qt's accessibility
// interfaces: each editor is named by its field's caption, the caption label is its label,
// its description names the type of search, a range's second editor says it is the upper
// bound, the condition button names the field and the type, the null-test label is read;
// a change of type of search or of layout raises the events a reader announces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAccessible>
#include <QComboBox>

#include "panel/qt/PanelQtFixture.h"
#include "support/qt/AccessibleEvents.h"
#include "vcl/StdCtrls.h"

namespace quaerix {
namespace {

QAccessibleInterface* Read(const vcl::TControl* control) {
  QWidget* w = vcl::qt::NativeWidget(control);
  if (w && w->focusProxy()) w = w->focusProxy();  // a picker is read at its editor
  return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

std::string Name(const vcl::TControl* c) {
  QAccessibleInterface* i = Read(c);
  return i ? i->text(QAccessible::Name).toStdString() : "(none)";
}

std::string Description(const vcl::TControl* c) {
  QAccessibleInterface* i = Read(c);
  return i ? i->text(QAccessible::Description).toStdString() : "(none)";
}

class PanelAccessibilityTest : public PanelQtTest {
 protected:
  void SetUp() override {
    rig.AddDemoFields();
    OpenShown();
  }
  TQuaerixField& Field(const std::string& name) {
    TQuaerixFields& fields = *rig.panel->QuaerixFields();
    for (int i = 0; i < fields.Count(); ++i)
      if (fields.Items(i)->Field() && fields.Items(i)->Field()->FieldName() == name)
        return *fields.Items(i);
    ADD_FAILURE() << "no field " << name;
    return *fields.Items(0);
  }
};

TEST_F(PanelAccessibilityTest, EveryEditorIsNamedByItsCaptionAndDescribedByItsTypeOfSearch) {
  struct TExpected {
    const char* field;
    const char* name;
    const char* description;
    QAccessible::Role role;
  };
  // The demo's fields and their stored types of search.
  const std::vector<TExpected> expected = {
      {"PartNo", "Part.No", "Part.No, uguale a", QAccessible::EditableText},
      {"Description", "Description", "Description, comincia con", QAccessible::EditableText},
      {"Vendor", "Vendor name", "Vendor name, uguale a", QAccessible::ComboBox},
      {"FieldDate", "Field Date", "Field Date, compreso", QAccessible::SpinBox},
      {"FieldTrueBool", "Field Boolean", "Field Boolean, uguale a", QAccessible::CheckBox},
  };
  for (const TExpected& e : expected) {
    SCOPED_TRACE(e.field);
    TQuaerixField& f = Field(e.field);
    ASSERT_NE(f.Editor1(), nullptr);
    EXPECT_EQ(Name(f.Editor1()), e.name);
    EXPECT_EQ(Description(f.Editor1()), e.description);
    EXPECT_EQ(Read(f.Editor1())->role(), e.role);
    // The caption label, shown with the same text, is the editor's label.
    EXPECT_EQ(f.CaptionLabel()->Caption(), e.name);
    QAccessibleInterface* holder = QAccessible::queryAccessibleInterface(vcl::qt::NativeWidget(f.Editor1()));
    const auto labels = holder->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), vcl::qt::NativeWidget(f.CaptionLabel()));
    // The condition button: the field and its type of search.
    std::string type = e.description;
    type = type.substr(type.find(", ") + 2);
    EXPECT_EQ(Name(f.ConditionButton()), "Tipo di ricerca di " + std::string(e.name) + ": " + type);
    EXPECT_EQ(Read(f.ConditionButton())->role(), QAccessible::Button);
  }
  // The range's second picker says it is the upper bound.
  TQuaerixField& date = Field("FieldDate");
  ASSERT_NE(date.Editor2(), nullptr);
  EXPECT_EQ(Name(date.Editor2()), "Field Date, limite superiore");
  EXPECT_EQ(Description(date.Editor2()), "Field Date, compreso");
}

TEST_F(PanelAccessibilityTest, TheLookupListsItemsAndTheNullTestLabelAreRead) {
  TQuaerixField& vendor = Field("Vendor");
  QAccessibleInterface* combo = Read(vendor.Editor1());
  ASSERT_NE(combo, nullptr);
  QStringList items;
  for (int i = 0; i < combo->childCount(); ++i)
    if (QAccessibleInterface* child = combo->child(i); child->role() == QAccessible::List)
      for (int j = 0; j < child->childCount(); ++j) items << child->child(j)->text(QAccessible::Name);
  auto* native = qobject_cast<QComboBox*>(vcl::qt::NativeWidget(vendor.Editor1()));
  ASSERT_NE(native, nullptr);
  ASSERT_GT(native->count(), 0);
  QStringList shown;
  for (int i = 0; i < native->count(); ++i) shown << native->itemText(i);
  EXPECT_EQ(items, shown);

  TQuaerixField& part = Field("PartNo");
  part.SetTypeSearch(TTypeSearch::tsIsNull);
  ASSERT_NE(part.NullLabel(), nullptr);
  QAccessibleInterface* label = Read(part.NullLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->role(), QAccessible::StaticText);
  EXPECT_EQ(label->text(QAccessible::Name).toStdString(), "Part.No, non contiene valore");
  EXPECT_EQ(Name(part.ConditionButton()), "Tipo di ricerca di Part.No: non contiene valore");
}

// Choosing another type of search from the keyboard: the editor's new description and the
// button's new name reach a reader as events; so does every move of a new layout.
TEST_F(PanelAccessibilityTest, ChangesOfTypeAndLayoutRaiseEvents) {
  vcl::qt::test::AccessibleEventLog log;
  TQuaerixField& description = Field("Description");
  QWidget* edit = vcl::qt::NativeWidget(description.Editor1());
  QWidget* button = vcl::qt::NativeWidget(description.ConditionButton());
  ASSERT_TRUE(ClickInto(edit));
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("Contiene")) menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QTest::keyClick(edit, Qt::Key_Menu);
  EXPECT_EQ(description.TypeSearch(), TTypeSearch::tsContaining);
  EXPECT_EQ(Description(description.Editor1()), "Description, contiene");
  EXPECT_EQ(log.Count(edit, QAccessible::DescriptionChanged), 1);
  EXPECT_EQ(log.Count(button, QAccessible::NameChanged), 1);
  EXPECT_EQ(log.Count(edit, QAccessible::NameChanged), 0);  // the caption stayed

  log.Clear();
  rig.panel->SetFieldAlignment(TFieldAlignment::faRight);
  int moved = 0;
  for (int i = 0; i < rig.panel->QuaerixFields()->Count(); ++i)
    if (const vcl::TWinControl* e = rig.panel->QuaerixFields()->Items(i)->Editor1())
      moved += log.Count(vcl::qt::NativeWidget(e), QAccessible::LocationChanged);
  EXPECT_GE(moved, 1);
}

}  // namespace
}  // namespace quaerix
