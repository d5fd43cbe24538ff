#include "calculator2/atspi_guard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "calculator2/text_accessible.h"

namespace tobrin {

namespace {

// Qt's names for its connection to the accessibility bus and for the path
// its adaptor serves (every accessible object is a path below it, named by
// its QAccessible::uniqueId).
const char* const kConnection = "a11y";
const char* const kAccessiblePath = "/org/a11y/atspi/accessible";
constexpr uint kCoordinatesOfWindow = 1;  // ATSPI_COORD_TYPE_WINDOW

QAccessibleInterface* InterfaceAtPath(const QString& path) {
  const QString prefix = QLatin1String(kAccessiblePath) + '/';
  if (!path.startsWith(prefix)) return nullptr;
  bool number = false;
  const QAccessible::Id id = path.mid(prefix.size()).toUInt(&number);
  return number ? QAccessible::accessibleInterface(id) : nullptr;
}

}  // namespace

AtSpiGuard::AtSpiGuard(QDBusVirtualObject* adaptor)
    : QDBusVirtualObject(adaptor), adaptor_(adaptor) {}

void AtSpiGuard::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Qt registers its adaptor right after it tells the observers that
  // accessibility is on: look once the loop runs again, and a few times
  // more while the bus connection is being made.
  static Observer observer;
  QAccessible::installActivationObserver(&observer);
  if (QAccessible::isActive()) observer.accessibilityActiveChanged(true);
}

void AtSpiGuard::Observer::accessibilityActiveChanged(bool active) {
  if (!active) return;
  auto* timer = new QTimer(QCoreApplication::instance());
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries] {
    if (TakeOver() || ++*tries == 50) timer->deleteLater();
  });
  timer->start(100);
}

bool AtSpiGuard::TakeOver() {
  QDBusConnection bus(QString::fromLatin1(kConnection));
  if (!bus.isConnected()) return false;
  QObject* registered = bus.objectRegisteredAt(kAccessiblePath);
  if (qobject_cast<AtSpiGuard*>(registered)) return true;
  auto* adaptor = qobject_cast<QDBusVirtualObject*>(registered);
  if (!adaptor) return false;
  bus.unregisterObject(kAccessiblePath, QDBusConnection::UnregisterNode);
  auto* guard = new AtSpiGuard(adaptor);
  if (!bus.registerVirtualObject(kAccessiblePath, guard, QDBusConnection::SubPath)) {
    // Put Qt's back rather than leave the bus without one.
    delete guard;
    bus.registerVirtualObject(kAccessiblePath, adaptor, QDBusConnection::SubPath);
    return false;
  }
  return true;
}

QString AtSpiGuard::introspect(const QString& path) const {
  return adaptor_ ? adaptor_->introspect(path) : QString();
}

bool AtSpiGuard::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() == QDBusMessage::MethodCallMessage &&
      message.interface() == QLatin1String("org.a11y.atspi.Text") &&
      message.member() == QLatin1String("GetRangeExtents") &&
      message.signature() == QLatin1String("iiu")) {
    if (auto* text = dynamic_cast<TextAccessible*>(InterfaceAtPath(message.path()))) {
      const QList<QVariant> in = message.arguments();
      QRect rect = text->RangeRect(in[0].toInt(), in[1].toInt());
      if (in[2].toUInt() == kCoordinatesOfWindow && rect.isValid()) {
        if (const auto* widget = qobject_cast<const QWidget*>(text->object())) {
          rect.translate(-widget->window()->mapToGlobal(QPoint(0, 0)));
        }
      }
      if (!rect.isValid()) rect = QRect(0, 0, 0, 0);
      connection.send(
          message.createReply(QList<QVariant>{rect.x(), rect.y(), rect.width(), rect.height()}));
      return true;
    }
  }
  return adaptor_ && adaptor_->handleMessage(message, connection);
}

}  // namespace tobrin
