#pragma once
// The accessibility events of a test as a screen reader would hear them: while a log lives,
// Qt's accessibility is on (as a reader's connection turns it on) and every event is noted
// with the object it is about.
#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>

namespace vcl::qt::test {

class AccessibleEventLog {
 public:
  AccessibleEventLog();
  ~AccessibleEventLog();
  AccessibleEventLog(const AccessibleEventLog&) = delete;
  AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

  struct Event {
    QPointer<QObject> object;
    QAccessible::Event type;
    int child = -1;  // the child of the object it is about (an item of a list), -1: itself
  };
  // How many events of that type came for the object since the log began (or was cleared).
  int Count(const QObject* object, QAccessible::Event type) const;
  // The children those events were about, in the order they came (-1: the object itself).
  QList<int> Children(const QObject* object, QAccessible::Event type) const;
  // Every event since the log began (or was cleared), in the order they came.
  const QList<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  static void Note(QAccessibleEvent* event);
  QList<Event> events_;
};

}  // namespace vcl::qt::test
