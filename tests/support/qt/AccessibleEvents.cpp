/*
 * Records Qt's accessibility events for as long as a log lives. The constructor installs Note as
 * Qt's update handler and switches the platform's accessibility on; Note appends to the living
 * log, and Count and Children filter what it gathered.
 */
#include "support/qt/AccessibleEvents.h"

// Qt has no public call that turns its accessibility on: a platform's bridge does it when
// a reader connects. The test does what the bridge does.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace vcl::qt::test {

namespace {

// The handler is a plain function without a context argument, so it finds the log's list here.
// There is one slot, so logs must not overlap.
QList<AccessibleEventLog::Event>* noted = nullptr;

QPlatformAccessibility* Platform() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration != nullptr ? integration->accessibility() : nullptr;
}

}  // namespace

AccessibleEventLog::AccessibleEventLog() {
  // Set before the handler goes in, so that events sent during activation are noted too.
  noted = &events_;
  QAccessible::installUpdateHandler(&AccessibleEventLog::Note);
  if (QPlatformAccessibility* platform = Platform()) platform->setActive(true);
}

AccessibleEventLog::~AccessibleEventLog() {
  if (QPlatformAccessibility* platform = Platform()) platform->setActive(false);
  QAccessible::installUpdateHandler(nullptr);
  noted = nullptr;
}

void AccessibleEventLog::Note(QAccessibleEvent* event) {
  // QPointer becomes null when the object dies, so a later object at the same address is not taken
  // for it.
  if (noted != nullptr)
    noted->append(Event{QPointer<QObject>(event->object()), event->type(), event->child()});
}

int AccessibleEventLog::Count(const QObject* object, QAccessible::Event type) const {
  int count = 0;
  for (const Event& e : events_)
    if (e.object == object && e.type == type) ++count;
  return count;
}

QList<int> AccessibleEventLog::Children(const QObject* object, QAccessible::Event type) const {
  QList<int> children;
  for (const Event& e : events_)
    if (e.object == object && e.type == type) children.append(e.child);
  return children;
}

}  // namespace vcl::qt::test
