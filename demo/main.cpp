// The demonstration program: the Qt widget set, the application's title, the main window,
// and the event loop until the window is closed.
#include "db/qt/QtDBGrid.h"
#include "demo/UnitDemo.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtWidgetSet.h"

int main(int argc, char** argv) {
  vcl::qt::StartQtWidgetSet(argc, argv);
  db::qt::RegisterQtDBGrid();
  vcl::Application().SetTitle("TQuaerix Demo (BDE)");
  demo::Form1 = vcl::Application().CreateForm<demo::TForm1>();
  vcl::Application().Run();
  // The windows go while Qt is still there to take their native widgets down.
  vcl::Application().DestroyComponents();
  demo::Form1 = nullptr;
  vcl::qt::StopQtWidgetSet();
  return 0;
}
