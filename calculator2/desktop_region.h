#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "calculator2/gnome_region.h"

class QDBusMessage;

namespace tobrin {

class TForm1;

// The user's region as the desktop says it while the program runs, for the
// decimal separator: a running program never sees its environment change,
// and on Linux nothing sends Qt's LocaleChange when the user picks another
// region. It asks the desktop's settings portal (org.freedesktop.portal.
// Settings, on the bus it is given) for the region GNOME keeps
// (org.gnome.system.locale "region") and KDE keeps (kdeglobals' Formats
// LC_NUMERIC), and listens for its SettingChanged. GNOME's portal does not
// serve its region, so on GNOME it is read from GSettings too (GnomeRegion).
// Where neither answers, nothing changes: the separator stays the one the
// environment gave at start.
class DesktopRegion : public QObject {
  Q_OBJECT

 public:
  explicit DesktopRegion(QDBusConnection bus, QObject* parent = nullptr);

  // Asks the portal once, without waiting for its answer, and listens for
  // changes from then on.
  void Watch();
  // The separator of the region the desktop names; nullopt while it names
  // none (GNOME's "" means: as the session's language).
  std::optional<char> Separator() const { return separator_; }

 signals:
  void changed();

 private slots:
  // SettingChanged(s group, s key, v value), taken whole: a slot typed with
  // QDBusVariant is found only once that type has been registered.
  void OnSettingChanged(const QDBusMessage& change);

 private:
  void Take(const QVariant& value);

  QDBusConnection bus_;
  std::optional<char> separator_;
  std::unique_ptr<GnomeRegion> gnome_;
};

// The window follows the region: every change of it reaches the window as
// QEvent::LocaleChange, and the window's separator is then the region's
// (the environment's while the desktop names none).
void FollowDesktopRegion(TForm1& window, DesktopRegion& region);

// The one-byte decimal separator of a locale named as the desktop names it
// ("de_DE.UTF-8", "fr_FR", "C"); nullopt for an empty name.
std::optional<char> SeparatorOfRegion(const QString& name);

}  // namespace tobrin
