// The demonstration program: the language, the Qt widget set, the application's title, the
// main window, and the event loop until the window is closed.
//
//   quaerix_demo [--language=CODE]
//
// CODE is a catalogue's language ("en", "it"); without it each component speaks its own
// (the panel Italian, the window English).
#include <iostream>

#include "db/qt/QtDBGrid.h"
#include "demo/DemoLanguage.h"
#include "demo/UnitDemo.h"
#include "vcl/Forms.h"
#include "vcl/Texts.h"
#include "vcl/qt/QtWidgetSet.h"

int main(int argc, char** argv) {
  if (!demo::TakeLanguageOption(argc, argv, std::cerr)) return 2;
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
