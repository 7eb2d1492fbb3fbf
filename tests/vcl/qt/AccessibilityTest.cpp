// What a screen reader hears of each kind of control, read through Qt's accessibility
// interfaces as a reader's bridge reads them: name, description, role, the label that
// names a control, the items of a list, and the events a change raises.
#include <functional>
#include <string>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "QtFixture.h"
#include "support/qt/AccessibleEvents.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::qt::test {
namespace {

QAccessibleInterface* Accessible(QWidget* widget) {
  return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The widget a reader hears when the control has the focus (a picker's date editor).
QWidget* ReadWidget(const TControl* control) {
  QWidget* widget = NativeWidget(control);
  if (widget != nullptr && widget->focusProxy() != nullptr) return widget->focusProxy();
  return widget;
}

// A control of the kind on the form, owned by it.
template <class T>
T* On(TForm& form) {
  T* control = new T(&form);
  control->SetParent(&form);
  return control;
}

struct TKind {
  const char* name;
  std::function<TWinControl*(TForm&)> make;
  QAccessible::Role role;
};

const TKind kKinds[] = {
    {"Edit", [](TForm& f) { return On<TMaskEdit>(f); }, QAccessible::EditableText},
    {"ComboBox",
     [](TForm& f) {
       auto* box = On<TComboBox>(f);
       box->SetStyle(TComboBoxStyle::csDropDownList);
       return box;
     },
     QAccessible::ComboBox},
    {"CheckBox",
     [](TForm& f) {
       auto* box = On<TCheckBox>(f);
       box->SetCaption("");
       return box;
     },
     QAccessible::CheckBox},
    {"DatePicker",
     [](TForm& f) {
       auto* picker = On<TDateTimePicker>(f);
       picker->SetShowCheckbox(true);
       return picker;
     },
     QAccessible::SpinBox},
    {"TimePicker",
     [](TForm& f) {
       auto* picker = On<TDateTimePicker>(f);
       picker->SetKind(TDateTimeKind::dtkTime);
       return picker;
     },
     QAccessible::SpinBox},
    {"Memo", [](TForm& f) { return On<TMemo>(f); }, QAccessible::EditableText},
    {"Button", [](TForm& f) { return On<TButton>(f); }, QAccessible::Button},
};

class AccessibilityTest : public QtFixture, public ::testing::WithParamInterface<TKind> {};

// The name and description given to the control are what a reader hears on the widget
// that takes the focus, with the role of its kind; the caption label that names it is its
// label, whether its peer or the control's came first.
TEST_P(AccessibilityTest, NameDescriptionRoleAndLabel) {
  TLabel* early = Make<TLabel>();
  early->SetCaption("Part.No");
  ShowForm();  // the label's peer is made before the control's
  TWinControl* control = GetParam().make(*form_);
  control->SetTop(40);
  early->SetFocusControl(control);
  control->SetAccessibleName("Part.No");
  control->SetAccessibleDescription("Part.No, uguale a");
  QAccessibleInterface* read = Accessible(ReadWidget(control));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Part.No"));
  EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("Part.No, uguale a"));
  EXPECT_EQ(read->role(), GetParam().role);
  // The label names the control's widget (a picker's holds its box and its editor).
  const auto labels = Accessible(NativeWidget(control))->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front().first->object(), NativeWidget(early));
  EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("Part.No"));

  // A control whose peer comes before its label's: another form's peers made in one go.
  TForm other(nullptr);
  TWinControl* second = GetParam().make(other);
  TLabel* caption = On<TLabel>(other);
  caption->SetCaption("Vendor");
  caption->SetFocusControl(second);
  other.Show();
  QAccessibleInterface* secondRead = Accessible(NativeWidget(second));
  ASSERT_NE(secondRead, nullptr);
  ASSERT_EQ(secondRead->relations(QAccessible::Label).size(), 1);
  EXPECT_EQ(secondRead->relations(QAccessible::Label).front().first->object(),
            NativeWidget(caption));
  // The label forgets a control that goes.
  delete second;
  EXPECT_EQ(caption->FocusControl(), nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(NativeWidget(caption))->buddy(), nullptr);
}

// A change of name or description reaches a reader as an event on the widget it reads; a
// move of the control (a new layout) as a change of location.
TEST_P(AccessibilityTest, ChangesRaiseTheEventsAReaderAnnounces) {
  TWinControl* control = GetParam().make(*form_);
  ShowForm();
  QWidget* read = ReadWidget(control);
  ASSERT_NE(read, nullptr);
  AccessibleEventLog log;
  control->SetAccessibleName("Description");
  control->SetAccessibleDescription("Description, comincia con");
  control->SetAccessibleDescription("Description, contiene");
  control->SetAccessibleDescription("Description, contiene");  // no change: no event
  EXPECT_EQ(log.Count(read, QAccessible::NameChanged), 1);
  EXPECT_EQ(log.Count(read, QAccessible::DescriptionChanged), 2);
  control->SetBounds(control->Left() + 30, control->Top() + 20, control->Width(), control->Height());
  EXPECT_EQ(log.Count(NativeWidget(control), QAccessible::LocationChanged), 1);
  control->SetBounds(control->Left(), control->Top(), control->Width(), control->Height());
  EXPECT_EQ(log.Count(NativeWidget(control), QAccessible::LocationChanged), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AccessibilityTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

class AccessibleControlsTest : public QtFixture {};

// A drop-down list's items are read by their texts; a check box says its state; a
// picker's check box is named after the picker.
TEST_F(AccessibleControlsTest, ListItemsCheckStatesAndThePickersBox) {
  auto* list = Make<TComboBox>();
  list->SetStyle(TComboBoxStyle::csDropDownList);
  list->Items().SetStrings({"Acme Corp", "Borg & Co"});
  list->SetItemIndex(1);
  auto* check = Make<TCheckBox>();
  check->SetTop(30);
  check->SetAllowGrayed(true);
  check->SetState(TCheckBoxState::cbGrayed);
  auto* picker = Make<TDateTimePicker>();
  picker->SetTop(60);
  picker->SetShowCheckbox(true);
  picker->SetChecked(false);
  picker->SetAccessibleName("Field Date");
  ShowForm();

  QAccessibleInterface* combo = Accessible(NativeWidget(list));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->text(QAccessible::Value), QStringLiteral("Borg & Co"));
  QStringList items;
  for (int i = 0; i < combo->childCount(); ++i)
    if (QAccessibleInterface* child = combo->child(i); child->role() == QAccessible::List)
      for (int j = 0; j < child->childCount(); ++j) items << child->child(j)->text(QAccessible::Name);
  EXPECT_EQ(items, (QStringList{"Acme Corp", "Borg & Co"}));

  QAccessibleInterface* box = Accessible(NativeWidget(check));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->state().checkStateMixed);
  check->SetState(TCheckBoxState::cbChecked);
  EXPECT_TRUE(box->state().checked);
  EXPECT_FALSE(box->state().checkStateMixed);

  QCheckBox* tick = NativeWidget(picker)->findChild<QCheckBox*>();
  ASSERT_NE(tick, nullptr);
  QAccessibleInterface* tickRead = Accessible(tick);
  EXPECT_EQ(tickRead->text(QAccessible::Name), QStringLiteral("Field Date"));
  EXPECT_FALSE(tickRead->state().checked);
  // Space in the picker's editor ticks the box: the date is on, and the box says so.
  QWidget* editor = ReadWidget(picker);
  editor->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }, 1000));
  QTest::keyClick(editor, Qt::Key_Space);
  EXPECT_TRUE(picker->Checked());
  EXPECT_TRUE(tickRead->state().checked);
}

// A label is read by its text, a speed button by the name given to it (its glyph says
// nothing), a label with a name of its own by that name.
TEST_F(AccessibleControlsTest, LabelsAndSpeedButtons) {
  auto* label = Make<TLabel>();
  label->SetCaption("Non contiene valore");
  auto* named = Make<TLabel>();
  named->SetTop(20);
  named->SetCaption("Contiene valore");
  named->SetAccessibleName("Vendor, contiene valore");
  auto* button = Make<TSpeedButton>();
  button->SetTop(40);
  button->SetAccessibleName("Tipo di ricerca di Vendor: uguale a");
  ShowForm();
  EXPECT_EQ(Accessible(NativeWidget(label))->text(QAccessible::Name),
            QStringLiteral("Non contiene valore"));
  EXPECT_EQ(Accessible(NativeWidget(named))->text(QAccessible::Name),
            QStringLiteral("Vendor, contiene valore"));
  QAccessibleInterface* speed = Accessible(NativeWidget(button));
  EXPECT_EQ(speed->text(QAccessible::Name), QStringLiteral("Tipo di ricerca di Vendor: uguale a"));
  EXPECT_EQ(speed->role(), QAccessible::Button);
  EXPECT_FALSE(speed->state().focusable);
}

}  // namespace
}  // namespace vcl::qt::test
