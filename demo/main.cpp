// The demonstration program: the language, the Qt widget set, the application's title, the
// main window, and the event loop until the window is closed.
//
//   quaerix_demo [--language=CODE]
//
// CODE is a catalogue's language ("en", "it"); without it each component speaks its own
// (the panel Italian, the window English).
#include <iostream>
#include <string>
#include <string_view>

#include "db/qt/QtDBGrid.h"
#include "demo/UnitDemo.h"
#include "vcl/Forms.h"
#include "vcl/Texts.h"
#include "vcl/qt/QtWidgetSet.h"

namespace {

constexpr std::string_view kLanguageOption = "--language=";

// The language named on the command line; false (with the reason on stderr) when it names
// none this program has.
bool TakeLanguage(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kLanguageOption.size()) != kLanguageOption) continue;
    const std::string_view code = arg.substr(kLanguageOption.size());
    if (vcl::SetLanguage(code)) continue;
    std::string known;
    for (const std::string& c : vcl::Languages()) known += (known.empty() ? "" : ", ") + c;
    std::cerr << "quaerix_demo: no catalogue for the language '" << code << "' (there are: "
              << known << ")\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!TakeLanguage(argc, argv)) return 2;
  vcl::qt::StartQtWidgetSet(argc, argv);
  db::qt::RegisterQtDBGrid();
  vcl::Application().SetTitle(vcl::Text(txt::demo::Title));
  demo::Form1 = vcl::Application().CreateForm<demo::TForm1>();
  vcl::Application().Run();
  // The windows go while Qt is still there to take their native widgets down.
  vcl::Application().DestroyComponents();
  demo::Form1 = nullptr;
  vcl::qt::StopQtWidgetSet();
  return 0;
}
