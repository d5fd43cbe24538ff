#pragma once

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QPointer>

namespace tobrin {

// Stands in front of Qt's AT-SPI adaptor on the accessibility bus and
// answers the one call Qt cannot answer in bounded time: Text's
// GetRangeExtents, which Qt 6.4 answers by asking every offset of the range
// for its rectangle, and for an end of INT_MAX never returns (its loop
// counter cannot pass INT_MAX), so any client on the user's bus could hang
// the window for good. Here the range is answered from the characters on
// screen (TextAccessible::RangeRect); every other call goes to Qt's adaptor
// as it came.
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
  // Takes the adaptor's place if Qt has registered one that is not behind a
  // guard yet; true when the guard stands there.
  static bool TakeOver();

  QPointer<QDBusVirtualObject> adaptor_;
};

}  // namespace tobrin
