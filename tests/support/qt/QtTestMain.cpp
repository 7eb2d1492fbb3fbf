// Starts the Qt widget set before the tests and stops it after them. Test discovery runs
// the program too, without the test environment, so the offscreen platform is chosen
// here unless the caller picked one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "vcl/qt/QtWidgetSet.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  ::testing::InitGoogleTest(&argc, argv);
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  vcl::qt::StartQtWidgetSet(qtArgc, qtArgv);
  const int result = RUN_ALL_TESTS();
  vcl::qt::StopQtWidgetSet();
  return result;
}
