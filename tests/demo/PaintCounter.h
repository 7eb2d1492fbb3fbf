#pragma once
#include <QApplication>
#include <QEvent>
#include <QObject>

namespace demo::test {

// Counts the paint events that widgets get while it exists.
class TPaintCounter : public QObject {
 public:
  TPaintCounter() { qApp->installEventFilter(this); }
  ~TPaintCounter() override { qApp->removeEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

}  // namespace demo::test
