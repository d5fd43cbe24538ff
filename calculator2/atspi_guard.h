#pragma once

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QPointer>

namespace tobrin {

// Stands in front of Qt's AT-SPI adaptor on the accessibility bus, where
// any client of the user's session can call: only a call of the table in
// atspi_calls.h, with exactly its signature and its arguments in range,
// reaches Qt; anything else is answered with an error. A call whose answer
// Qt would walk a range for, or never send, is answered here from bounded
// work: Text's GetRangeExtents (Qt 6.4 asks every offset of the range for
// its rectangle, and for an end of INT_MAX never returns), GetText, its
// attributes, GetStringAtOffset and GetBoundedRanges, and Properties'
// GetAll.
//
// Qt registers its adaptor when a screen reader turns accessibility on,
// which can happen at any time; Install() watches for that and takes the
// adaptor's place then.
class AtSpiGuard : public QDBusVirtualObject {
  Q_OBJECT

 public:
  // Once per process; does nothing until accessibility is active.
  static void Install();

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  struct Observer : QAccessible::ActivationObserver {
    void accessibilityActiveChanged(bool active) override;
  };

  explicit AtSpiGuard(QDBusVirtualObject* adaptor);
  // Sends the answer to a call of the guard's own; false when the call is
  // not one it answers.
  bool AnswerOwn(const QDBusMessage& message, const QDBusConnection& connection,
                 QAccessibleInterface* object);
  QVariantMap AllProperties(const QString& interface, QAccessibleInterface* object,
                            const QDBusConnection& connection) const;
  // Takes the adaptor's place if Qt has registered one that is not behind a
  // guard yet; true when the guard stands there.
  static bool TakeOver();

  QPointer<QDBusVirtualObject> adaptor_;
  // The Id the registry gave the application, as Qt's adaptor keeps it.
  int applicationId_ = 0;
};

}  // namespace tobrin
