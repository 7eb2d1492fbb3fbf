#pragma once
// A form on the Qt widget set, shown and active, with services that record message boxes
// (so nothing modal ever waits for a person) and keep the real Qt pop-up menus, text
// measuring and cursor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/qt/QtWidgetSet.h"

namespace vcl::qt::test {

class RecordingQtServices : public TQtServices {
 public:
  struct Box {
    std::string Text;
    std::string Caption;
    int Flags = 0;
  };
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override {
    Boxes.push_back(Box{Text, Caption, Flags});
    return FirstButtonResult(Flags);
  }
  std::vector<Box> Boxes;
};

class QtFixture : public ::testing::Test {
 protected:
  QtFixture() : scope_(services_) {}

  void SetUp() override {
    form_ = new TForm(nullptr);
    form_->SetBounds(40, 40, 420, 320);
    form_->SetCaption("Test form");
  }
  void TearDown() override {
    delete form_;
    form_ = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A control of the form; owned by the form.
  template <class T>
  T* Make(TWinControl* parent = nullptr) {
    T* control = new T(form_);
    control->SetParent(parent != nullptr ? parent : form_);
    return control;
  }

  // Shows the form and makes its window the active one, so keys and focus reach it.
  void ShowForm() {
    form_->Show();
    QWidget* window = NativeWidget(form_);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  template <class W>
  W* Native(const TControl* control) const {
    return qobject_cast<W*>(NativeWidget(control));
  }

  // Clicks into a widget, as a person does to start typing there.
  static bool ClickInto(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 1000);
  }

  RecordingQtServices services_;
  TServicesScope scope_;
  TForm* form_ = nullptr;
};

}  // namespace vcl::qt::test
