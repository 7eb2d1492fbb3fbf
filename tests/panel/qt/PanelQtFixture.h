#pragma once
// The panel on the Qt widget set, shown and active: the rig's panel over the sample parts,
// with Qt's own services (real menus, real text widths) that record message boxes only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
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

class PanelQtTest : public ::testing::Test {
 protected:
  // The rig's recording services give way to Qt's own (real menus, real text widths);
  // only message boxes are recorded.
  PanelQtTest() : scope_(services_) {
    rig.Bind();
    rig.panel->SetSearchKey(vcl::VK_F1);
    rig.panel->OnPrepare = [this](vcl::TObject*, const std::string&, const std::string&) {
      ++searches;
    };
  }
  ~PanelQtTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TQuaerixField& Add(const std::string& name, db::TFieldType type,
                     TTypeSearch ts = TTypeSearch::tsEgualTo) {
    TQuaerixField* f =
        rig.panel->QuaerixFields()->AddField(db::TFieldKind::fkData, name, type, 0, false);
    f->Field()->SetDisplayWidth(10);
    f->SetTypeSearch(ts);
    f->SetSearcheable(true);
    return *f;
  }
  void OpenShown() {
    rig.panel->Open();
    QWidget* window = vcl::qt::NativeWidget(rig.form);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  template <class W>
  static W* Native(const vcl::TControl* c) {
    return qobject_cast<W*>(vcl::qt::NativeWidget(c));
  }
  static bool ClickInto(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    return QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
  }
  // Clicks the field's condition button; when the menu shows, records its items and
  // chooses the one with that text by keyboard (an empty text closes the menu).
  std::vector<std::string> ChooseFromMenu(TQuaerixField& f, const QString& choice) {
    std::vector<std::string> shown;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      pressed = f.ConditionButton()->Down();
      for (QAction* a : menu->actions())
        if (a->isVisible()) shown.push_back(a->isSeparator() ? "-" : a->text().toStdString());
      for (QAction* a : menu->actions())
        if (a->text() == choice) menu->setActiveAction(a);
      QTest::keyClick(menu, choice.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
    QToolButton* button = Native<QToolButton>(f.ConditionButton());
    EXPECT_NE(button, nullptr);
    if (button) QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(f.ConditionButton()->Down());
    return shown;
  }

  test::PanelRig rig;
  vcl::qt::test::RecordingQtServices services_;
  vcl::TServicesScope scope_;
  int searches = 0;
};

}  // namespace quaerix
