// The decimal mark follows the desktop's region while the window runs: a
// settings portal of the test's own, on a private D-Bus of its own, changes
// the region, and the point key, its spoken names and the next results
// follow. Nothing is posted to the window by hand.

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "calculator2/desktop_region.h"
#include "tests/window_fixture.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

const char* const kService = "org.freedesktop.portal.Desktop";
const char* const kPath = "/org/freedesktop/portal/desktop";
const char* const kInterface = "org.freedesktop.portal.Settings";

// The Settings portal as a desktop serves it: Read answers the keys it
// knows, wrapped twice as version 1 of the interface does (Debian 12's
// portal), and a change is the SettingChanged signal.
class FakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

  void Set(const QString& group, const QString& key, const QString& value) {
    values_[group + '\n' + key] = value;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, "SettingChanged");
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    bus_.send(signal);
  }
  void Know(const QString& group, const QString& key, const QString& value) {
    values_[group + '\n' + key] = value;
  }

 public slots:
  QDBusVariant Read(const QString& group, const QString& key) {
    const auto found = values_.find(group + '\n' + key);
    if (found == values_.end()) {
      sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
      return {};
    }
    return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
  }

 private:
  QDBusConnection bus_;
  QHash<QString, QString> values_;
};

QString AccessibleDescription(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}
QString AccessibleName(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}  // namespace

class DesktopRegionTest : public FormTest {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A session bus of the test's own (with_private_bus.sh).
    address_ = qEnvironmentVariable("TOBRIN_TEST_BUS_ADDRESS");
    QVERIFY2(!address_.isEmpty(), "run through tests/with_private_bus.sh");
  }

  // The portal's region changes; the window follows.
  void separatorFollowsTheRegion() {
    QDBusConnection portalBus = QDBusConnection::connectToBus(address_, "portal");
    QDBusConnection windowBus = QDBusConnection::connectToBus(address_, "window");
    QVERIFY(portalBus.isConnected() && windowBus.isConnected());
    FakePortal portal(portalBus);
    portal.Know("org.gnome.system.locale", "region", "");  // GNOME's "as the language"
    QVERIFY(portalBus.registerObject(kPath, &portal, QDBusConnection::ExportAllSlots));
    QVERIFY(portalBus.registerService(kService));

    TForm1& f = *form_;
    DesktopRegion region(windowBus);
    FollowDesktopRegion(f, region);
    region.Watch();
    ClickKeys(f, "1 . 5");
    QTest::qWait(200);  // the portal's first answer names no region: nothing changes
    QCOMPARE(f.ButtonDecimal->text(), QString("."));

    portal.Set("org.gnome.system.locale", "region", "de_DE.UTF-8");
    QTRY_COMPARE(f.ButtonDecimal->text(), QString(","));
    QVERIFY2(AccessibleDescription(f.ButtonDecimal).endsWith(", ,"),
             qPrintable(AccessibleDescription(f.ButtonDecimal)));
    QCOMPARE(AccessibleName(f.ButtonPI), QString("pi, 3,14159265358979"));
    QCOMPARE(AccessibleName(f.ButtonE), QString("e, 2,71828182845905"));
    // The entry takes the new mark; the next result is written with it.
    QCOMPARE(f.ReadOut->text(), QString("1,5"));
    ClickKeys(f, "+ 1 =");
    QCOMPARE(f.ReadOut->text(), QString("2,5"));

    // KDE keeps the number format apart, under its own name.
    portal.Set("org.kde.kdeglobals.Formats", "LC_NUMERIC", "en_GB.UTF-8");
    QTRY_COMPARE(f.ButtonDecimal->text(), QString("."));
    QCOMPARE(f.ReadOut->text(), QString("2.5"));
    ClickKeys(f, "* 2 =");
    // The tape keeps the mark each line was written with; both read right.
    QCOMPARE(TapeLines(f), (QStringList{"1,5+1=2,5", "2.5*2=5"}));

    // Another setting changes nothing; an empty region is the environment's.
    portal.Set("org.gnome.desktop.interface", "color-scheme", "prefer-dark");
    portal.Set("org.gnome.system.locale", "region", "fr_FR.UTF-8");
    QTRY_COMPARE(f.ButtonDecimal->text(), QString(","));
    portal.Set("org.gnome.system.locale", "region", "");
    QTRY_COMPARE(f.ButtonDecimal->text(), QString(QChar(ReadSystemDecimalSeparator())));
  }

  // Where no portal answers, the window starts and works as before.
  void noPortalChangesNothing() {
    QDBusConnection windowBus = QDBusConnection::connectToBus(address_, "lonely");
    QVERIFY(windowBus.isConnected());
    TForm1& f = *form_;
    DesktopRegion region(windowBus);
    FollowDesktopRegion(f, region);
    region.Watch();
    QTest::qWait(300);
    QVERIFY(!region.Separator());
    ClickKeys(f, "1 . 5 + 1 =");
    QCOMPARE(f.ReadOut->text(), QString("2.5"));
  }

  // GNOME keeps its region in GSettings, which its portal does not serve:
  // read there, the window follows it too. GSettings' keyfile backend in a
  // folder of the test's own stands in for dconf; the test writes the file
  // as GNOME's Settings would write the setting.
  void gnomeRegionFromItsSettings() {
    const QTemporaryDir config;
    QVERIFY(config.isValid());
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    const QString keyfile = config.filePath("glib-2.0/settings/keyfile");
    QVERIFY(QDir().mkpath(QFileInfo(keyfile).path()));
    const auto setRegion = [&](const char* region) {
      QFile file(keyfile);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(QByteArray("[system/locale]\nregion='") + region + "'\n");
    };
    setRegion("fr_FR.UTF-8");
    QDBusConnection windowBus = QDBusConnection::connectToBus(address_, "gnome");
    TForm1& f = *form_;
    {
      DesktopRegion region(windowBus);
      FollowDesktopRegion(f, region);
      region.Watch();
      // The region at start, then its changes.
      QTRY_COMPARE(f.ButtonDecimal->text(), QString(","));
      setRegion("en_US.UTF-8");
      QTRY_COMPARE(f.ButtonDecimal->text(), QString("."));
      setRegion("de_DE.UTF-8");
      QTRY_COMPARE(f.ButtonDecimal->text(), QString(","));
      ClickKeys(f, "1 . 5 + 1 =");
      QCOMPARE(f.ReadOut->text(), QString("2,5"));
    }
    qunsetenv("XDG_CURRENT_DESKTOP");
  }

  // clang-format off
  void regionNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("separator");  // empty: no region named
    QTest::newRow("German") << "de_DE.UTF-8" << ",";
    QTest::newRow("French, no codeset") << "fr_FR" << ",";
    QTest::newRow("Swiss German") << "de_CH.UTF-8" << ".";
    QTest::newRow("UK") << "en_GB.UTF-8" << ".";
    QTest::newRow("C") << "C.UTF-8" << ".";
    QTest::newRow("Persian: a two-byte mark") << "fa_IR.UTF-8" << ".";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a locale") << "xx-nonsense" << "";
    QTest::newRow("with a modifier") << "de_DE.UTF-8@euro" << ",";
    // Qt reads a locale from the name's first letters: what follows a
    // well-formed name must not make junk a region.
    QTest::newRow("a name, then junk") << "de_DE" + QString(1 << 20, 'x') + "\n;rm" << "";
    QTest::newRow("a name, then a space and junk") << "de_DE junk" << "";
    QTest::newRow("too long to be a name") << "de_DE." + QString(60, 'u') << "";
    QTest::newRow("not a letter first") << "_de_DE" << "";
  }
  // clang-format on
  void regionNames() {
    QFETCH(QString, name);
    QFETCH(QString, separator);
    const std::optional<char> mark = SeparatorOfRegion(name);
    QCOMPARE(mark ? QString(QChar(*mark)) : QString(), separator);
  }

 private:
  QString address_;
};

QTEST_MAIN(DesktopRegionTest)
#include "desktop_region_test.moc"
