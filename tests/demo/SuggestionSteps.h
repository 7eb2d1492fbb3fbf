#pragma once
// The demo window's Description with its list of suggestions, driven as a person does it,
// and the command-line clients (the sqlite3 shell, psql) that the tests hold its values
// against.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "DemoWindow.h"
#include "panel/Quaerix.h"
#include "panel/SuggestionEditor.h"
#include "vcl/SuggestionList.h"

namespace demo::test {

// What a command-line client prints for the script, one line per row.
inline std::vector<std::string> ClientLines(const std::string& command,
                                            const std::filesystem::path& script,
                                            const std::string& sql) {
  std::ofstream(script) << sql << "\n";
  const std::string line = command + " < '" + script.string() + "'";
  std::FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error(command + " failed on: " + sql);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = out.find('\n', start);
    lines.push_back(out.substr(start, end - start));
    start = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

// The steps, on the demo window of any fixture (Window: DemoWindowTest or one made from it).
template <class Window>
class TSuggestionSteps : public Window {
 protected:
  // The window with a list read that may take its time: the tests hold the values a list
  // offers against the clients', and a sanitizer build on a busy machine can take more than
  // the 50 ms a person's list is given.
  void StartWindow() {
    Window::StartWindow();
    this->W().Quaerix1->SetSuggestionTimeLimit(10);
  }
  QLineEdit* Description() const {
    return qobject_cast<QLineEdit*>(this->Editor1("Description"));
  }
  quaerix::TSuggestionEditor* Suggestions() const {
    return this->W().Quaerix1->SuggestionEditorIfAny();
  }
  QListView* List() const {
    quaerix::TSuggestionEditor* s = Suggestions();
    return s && s->List() ? this->template NativeAs<QListView>(s->List()) : nullptr;
  }
  // Waits for the pause after typing to end and its values to be read.
  void WaitForList() const {
    ASSERT_TRUE(QTest::qWaitFor([this] { return Suggestions() && !Suggestions()->Pending(); },
                                3000));
    QApplication::processEvents();
  }
  bool ListShown() const { return List() != nullptr && List()->isVisible(); }
  std::vector<std::string> Offered() const {
    std::vector<std::string> values;
    if (!ListShown()) return values;
    for (int i = 0; i < List()->model()->rowCount(); ++i)
      values.push_back(List()->model()->index(i, 0).data().toString().toStdString());
    return values;
  }
  // Empties Description and types the text into it, then lets the pause end.
  void Retype(const QString& text) {
    QLineEdit* edit = Description();
    Window::Click(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QApplication::processEvents();
    WaitForList();
  }
};

using DemoSuggestionSteps = TSuggestionSteps<DemoWindowTest>;

}  // namespace demo::test
