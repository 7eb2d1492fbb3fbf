// A host whose editor events rebuild the filter fields, on the Qt widget set: a person
// clicks a field's condition button and chooses from the real pop-up menu, the choice
// moves the focus, and the host's handler destroys the field with its button and editors
// before the choice has ended (run under the asan preset to see nothing touches them).
#include <gtest/gtest.h>

#include <string>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/Buttons.h"
#include "vcl/qt/QtFixture.h"
#include "vcl/qt/QtWidgetSet.h"

namespace quaerix {
namespace {

using db::TFieldType;

enum class THostEvent { Enter, Exit, Change };

struct RebuildCase {
  const char* name;
  THostEvent event;
  const char* choice;
  bool focusOwnEditor;  // the field's own editor holds the focus when the menu opens
};

class HostRebuildQtTest : public ::testing::TestWithParam<RebuildCase> {
 protected:
  // scope_ takes services_ as its argument, so services_ has to be declared, and thus constructed,
  // before it.
  HostRebuildQtTest() : scope_(services_) { rig.Bind(); }
  ~HostRebuildQtTest() override {
    // Widgets released with deleteLater wait for a DeferredDelete event. Sending these here ends
    // them while the rig and the services, destroyed after this body, still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TQuaerixField& Add(const std::string& name, TFieldType type) {
    TQuaerixField* f =
        rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, name, type, 0, false);
    f->Field()->SetDisplayWidth(10);
    f->SetSearcheable(true);
    return *f;
  }
  // The flag goes up before Clear, because destroying and adding fields can raise editor events
  // that call this again; such a nested call returns at once. After the first run, references to
  // the earlier fields are dead.
  void RebuildFields() {
    if (rebuilt) return;
    rebuilt = true;
    rig.panel->QuaerixFields()->Clear();
    Add("PartNo", TFieldType::ftFloat);
    Add("Description", TFieldType::ftString);
  }
  // ASSERT macros return from the enclosing function, so it must be void, and a failure here does
  // not by itself stop the caller. Qt reports hasFocus only inside the active window, hence the
  // wait.
  void OpenShown() {
    rig.panel->Open();
    QWidget* window = vcl::qt::NativeWidget(rig.form);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  static bool ClickInto(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
  }

  test::PanelRig rig;
  vcl::qt::test::RecordingQtServices services_;
  vcl::TServicesScope scope_;
  bool rebuilt = false;
};

TEST_P(HostRebuildQtTest, TheChoiceEndsWithTheRebuiltFields) {
  const RebuildCase& c = GetParam();
  TQuaerixField& other = Add("PartNo", TFieldType::ftFloat);
  TQuaerixField& f = Add("Description", TFieldType::ftString);
  OpenShown();
  QLineEdit* own = qobject_cast<QLineEdit*>(vcl::qt::NativeWidget(f.Editor1()));
  QLineEdit* elsewhere = qobject_cast<QLineEdit*>(vcl::qt::NativeWidget(other.Editor1()));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(elsewhere, nullptr);
  ASSERT_TRUE(ClickInto(own));
  QTest::keyClicks(own, "bolt");
  // "bolt" is typed in each case, so there is a value to clear. With the focus then put in
  // PartNo's editor, the choice has to move it across to Description's, which gives both an exit
  // and an enter.
  if (!c.focusOwnEditor) {
    ASSERT_TRUE(ClickInto(elsewhere));
  }

  // The handlers are attached only now; set earlier, the clicks that prepare the focus would
  // already rebuild the fields.
  auto rebuild = [this](vcl::TObject*, TQuaerixField*) { RebuildFields(); };
  if (c.event == THostEvent::Enter) rig.panel->OnControlEnter = rebuild;
  if (c.event == THostEvent::Exit) rig.panel->OnControlExit = rebuild;
  if (c.event == THostEvent::Change) rig.panel->OnControlChange = rebuild;

  const QString choice = QString::fromUtf8(c.choice);
  bool chosen = false;
  // The pop-up menu keeps the mouse click below from returning until it closes, so its answer is
  // queued beforehand and runs inside the menu's own event loop. Without a menu, chosen stays
  // false and the test fails.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions())
      if (a->text() == choice) menu->setActiveAction(a);
    chosen = menu->activeAction() != nullptr && menu->activeAction()->text() == choice;
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QToolButton* button = qobject_cast<QToolButton*>(vcl::qt::NativeWidget(f.ConditionButton()));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_TRUE(chosen);
  EXPECT_TRUE(rebuilt);
  ASSERT_EQ(rig.panel->QuaerixFields()->Count(), 2);
  // f and other are gone by now, so the fields are fetched anew. They must show their starting
  // state: neither "Compreso" nor "bolt" may reach the replacements.
  for (int i = 0; i < 2; ++i) {
    const TQuaerixField& now = *rig.panel->QuaerixFields()->Items(i);
    ASSERT_NE(now.ConditionButton(), nullptr);
    EXPECT_FALSE(now.ConditionButton()->Down());
    EXPECT_EQ(now.TypeSearch(), TTypeSearch::tsEgualTo);
    EXPECT_TRUE(now.GetValue1().IsNull());
  }
  // The menu must not keep pointing at the destroyed button.
  EXPECT_EQ(rig.panel->ConditionMenu()->PopupComponent(), nullptr);
  EXPECT_TRUE(services_.Boxes.empty());
}

// The null test runs with the focus in the field's own editor: hiding that editor is what makes it
// exit.
const RebuildCase rebuildCases[] = {
    {"TypeOnEnter", THostEvent::Enter, "Compreso", false},
    {"TypeOnExit", THostEvent::Exit, "Compreso", false},
    {"ClearOnEnter", THostEvent::Enter, "Pulisci campo", false},
    {"ClearOnExit", THostEvent::Exit, "Pulisci campo", false},
    {"ClearOnChange", THostEvent::Change, "Pulisci campo", true},
    {"NullTestOnExit", THostEvent::Exit, "Non contiene valore", true},
};
INSTANTIATE_TEST_SUITE_P(Choices, HostRebuildQtTest, ::testing::ValuesIn(rebuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quaerix
