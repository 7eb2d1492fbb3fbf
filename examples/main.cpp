// quaerix_filter_window <database file or connection string> <table>
#include <QApplication>
#include <cstdio>

#include "FilterWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // QApplication has already removed Qt's own options from argc, so "-platform offscreen parts.db
  // parts" drops from 5 to 3 and passes.
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <database> <table>\n", argv[0]);
    return 2;
  }
  FilterWindow window(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  window.resize(900, 500);
  window.show();
  return app.exec();
}
