#include "calculator2/desktop_region.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QLocale>
#include <QRegularExpression>

#include "calculator2/main_window.h"
#include "core/number_text.h"

namespace tobrin {

namespace {

const char* const kService = "org.freedesktop.portal.Desktop";
const char* const kPath = "/org/freedesktop/portal/desktop";
const char* const kInterface = "org.freedesktop.portal.Settings";

// Where each desktop keeps the region its numbers follow. GNOME's "region"
// is the whole region; KDE keeps the number format apart.
struct RegionKey {
  const char* group;
  const char* key;
};
constexpr RegionKey kRegionKeys[] = {
    {"org.gnome.system.locale", "region"},
    {"org.kde.kdeglobals.Formats", "LC_NUMERIC"},
};

bool IsRegionKey(const QString& group, const QString& key) {
  for (const RegionKey& region : kRegionKeys) {
    if (group == QLatin1String(region.group) && key == QLatin1String(region.key)) return true;
  }
  return false;
}

// The portal's Read wraps its value in a second variant (version 1 of the
// interface); ReadOne and SettingChanged do not. Unwrap what there is.
QVariant Unwrapped(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = qvariant_cast<QDBusVariant>(value).variant();
  }
  if (value.userType() == qMetaTypeId<QDBusArgument>()) {
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentType() == QDBusArgument::VariantType) {
      QDBusVariant inner;
      argument >> inner;
      return Unwrapped(inner.variant());
    }
  }
  return value;
}

}  // namespace

std::optional<char> SeparatorOfRegion(const QString& name) {
  const QString trimmed = name.trimmed();
  // A locale's name, as the C library spells one (language_TERRITORY,
  // .codeset, @modifier), or no region: Qt makes a locale of any text's
  // first letters, junk after them included.
  static const QRegularExpression kLocaleName(QStringLiteral("^[A-Za-z][A-Za-z0-9_.@-]{0,39}$"));
  if (!kLocaleName.match(trimmed).hasMatch()) return std::nullopt;
  const QLocale locale(trimmed);
  // An unknown name gives Qt's C locale: not a region the user chose.
  if (locale.language() == QLocale::C && trimmed != "C" && !trimmed.startsWith("C.") &&
      trimmed != "POSIX") {
    return std::nullopt;
  }
  // As ReadSystemDecimalSeparator: a mark of more than one byte is ".".
  const QString mark = locale.decimalPoint();
  if (mark.size() == 1 && mark.at(0).unicode() < 0x80 &&
      CanBeSeparator(static_cast<char>(mark.at(0).unicode()))) {
    return static_cast<char>(mark.at(0).unicode());
  }
  return '.';
}

DesktopRegion::DesktopRegion(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void DesktopRegion::Watch() {
  gnome_ = std::make_unique<GnomeRegion>(
      [this](const std::string& region) { Take(QString::fromStdString(region)); });
  if (gnome_->Available()) Take(QString::fromStdString(gnome_->Region()));
  if (!bus_.isConnected()) return;
  // Only the portal's own signal counts, not any sender's on the bus.
  bus_.connect(kService, kPath, kInterface, "SettingChanged", this,
               SLOT(OnSettingChanged(QDBusMessage)));
  for (const RegionKey& region : kRegionKeys) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Read");
    call << QString(region.group) << QString(region.key);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) {
              const QDBusPendingReply<QDBusVariant> reply = *answered;
              // No portal, or one that does not know the key: as before.
              if (!reply.isError()) Take(reply.value().variant());
              answered->deleteLater();
            });
  }
}

void DesktopRegion::OnSettingChanged(const QDBusMessage& change) {
  const QList<QVariant> arguments = change.arguments();
  if (arguments.size() == 3 && IsRegionKey(arguments[0].toString(), arguments[1].toString())) {
    Take(arguments[2]);
  }
}

void DesktopRegion::Take(const QVariant& value) {
  const std::optional<char> separator = SeparatorOfRegion(Unwrapped(value).toString());
  if (separator == separator_) return;
  separator_ = separator;
  emit changed();
}

void FollowDesktopRegion(TForm1& window, DesktopRegion& region) {
  window.SetSeparatorSource(
      [&region] { return region.Separator().value_or(ReadSystemDecimalSeparator()); });
  QObject::connect(&region, &DesktopRegion::changed, &window, [&window] {
    QCoreApplication::postEvent(&window, new QEvent(QEvent::LocaleChange));
  });
}

}  // namespace tobrin
