#pragma once
// The demonstration window on the Qt widget set (offscreen), over a sample database built
// into a folder of the test's own, driven through its native widgets as a person would:
// clicks, typing, keys and menus. Message boxes, beeps and the shell are recorded so that
// nothing modal waits for anybody; pop-up menus stay real Qt menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "demo/UnitDemo.h"
#include "vcl/qt/QtWidgetSet.h"

class QMenu;

namespace quaerix {
class TQuaerixField;
}

namespace demo::test {

std::vector<double> Sorted(std::vector<double> v);
// The part numbers of grid rows (their first column), sorted as SQLite would give them back.
std::vector<double> GridPartNos(const std::vector<std::vector<std::string>>& rows);

class DemoServices : public vcl::qt::TQtServices {
 public:
  struct Box {
    std::string Text;
    std::string Caption;
    int Flags = 0;
    bool WindowShown = false;  // whether the demo window was on the screen meanwhile
  };
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
  void Beep() override { ++Beeps; }
  void ShellOpen(const std::string& Url) override { ShellOpens.push_back(Url); }

  std::vector<Box> Boxes;
  int Beeps = 0;
  std::vector<std::string> ShellOpens;
  const vcl::TControl* WindowControl = nullptr;
  // Shows each box as the program does (a real Qt message box, after it is recorded), for
  // a test that reads and closes it.
  bool ShowsBoxes = false;
};

class DemoWindowTest : public ::testing::Test {
 protected:
  DemoWindowTest();
  ~DemoWindowTest() override;

  // Makes the window from its stored form and shows it, as the program does, reading
  // PROVA.MDB from DatabaseFolder.
  void StartWindow();
  TForm1& W() const { return *window_; }

  std::filesystem::path Folder() const { return folder_; }
  std::string DatabaseFolder;  // our folder (with PROVA.MDB) unless a test changes it
  std::string DbPath() const { return (folder_ / "PROVA.MDB").string(); }

  // ---- The window's parts -------------------------------------------------------------
  QWidget* Native(const vcl::TControl* control) const;
  template <class T>
  T* NativeAs(const vcl::TControl* control) const {
    return qobject_cast<T*>(Native(control));
  }
  quaerix::TQuaerixField& Field(const std::string& name) const;
  QWidget* Editor1(const std::string& field) const;
  QWidget* Editor2(const std::string& field) const;
  std::string MemoText(const vcl::TControl* memo) const;
  // The grid's title row and every row it can show (scrolling down to the end).
  std::vector<std::string> GridTitles() const;
  std::vector<std::vector<std::string>> GridRows() const;
  std::vector<int> GridColumnWidths() const;

  // ---- A person's actions -------------------------------------------------------------
  static void Click(QWidget* widget);
  static void ClickAt(QWidget* widget, QPoint point);
  // Clicks into an edit box and types at its end.
  static void TypeInto(QWidget* edit, const QString& text);
  static void Backspace(QWidget* edit, int times);
  static void PressF1(QWidget* editor);
  // Opens a drop-down list with a click and clicks its item.
  static void ChooseInList(QWidget* combo, int row);
  // Clicks into the day of a picker and types the date, which ticks its check box.
  static void TickAndTypeDate(QWidget* picker, int year, int month, int day);
  // Runs Chosen on the pop-up menu that Open opens, while it is open; fails the test when
  // no menu opens.
  static void WithMenu(const std::function<void()>& Open,
                       const std::function<void(QMenu&)>& Chosen);
  // Clicks the item of that caption in an open menu.
  static void ClickMenuItem(QMenu& menu, const QString& caption);
  // Opens the drop-down menu of a tool button by its arrow and clicks an item.
  void ChooseFromDropDown(vcl::TToolButton* button, const QString& caption);
  // Opens a filter field's condition menu and clicks an item.
  void ChooseCondition(const std::string& field, const QString& caption);

  // ---- Pictures -----------------------------------------------------------------------
  QImage Grab() const;
  // Writes the picture as <build folder>/screenshots/<name>.png.
  static void Save(const QImage& image, const std::string& name);

  DemoServices services_;

 private:
  std::filesystem::path folder_;
  std::string previousTmpdir_;
  bool hadTmpdir_ = false;
  std::unique_ptr<vcl::TServicesScope> scope_;
  TForm1* window_ = nullptr;
};

}  // namespace demo::test
