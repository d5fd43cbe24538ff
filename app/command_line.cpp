/*
 * Turns the arguments into a CommandLine and judges the environment variables that matter before
 * Qt starts. The functions only report: printing, exiting and changing the environment are left to
 * the caller. main() relies on this, as it calls ParseCommandLine() and UnusableScaleVariables()
 * first without translations and, where there is something to say, again with them installed; only
 * the wording may differ. platformChosen from the parse goes into ShouldStartOnXcb(), so a
 * platform given as an option wins over the switch to xcb.
 */
#include "app/command_line.h"

#include "calculator2/key_names.h"
#include "core/keys.h"
#include "core/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tobrin {

namespace {

// Null (what getenv() gives for an unset variable) and the empty string both count as not set.
bool Set(const char* value) { return value && *value; }

// The options QApplication takes for itself, with a value or without; they
// are accepted here so that they keep working.
const char* const kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "style",
    "stylesheet",
    "display",
    "geometry",
    "title",
    "name",
    "visual",
    "ncols",
    "cmap",
    "dialogs",
};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The key table's keys as the keyboard presses them, in the user's
// language: those typed as they read on one line, then one line for each
// of the others (Enter, =, equals).
QString KeysHelp() {
  QStringList typed;
  QList<std::array<QString, 3>> others;
  qsizetype width = 0;
  for (const Key& key : AllKeys()) {
    const QString caption =
        QString::fromUtf8(key.caption.data(), static_cast<qsizetype>(key.caption.size()));
    if (key.shortcut == key.caption) {
      if (!key.IsDigit()) {
        typed << caption;
      } else if (!typed.contains("0-9")) {
        typed << "0-9";
      }
      continue;
    }
    const QString shortcut = key.shortcut.empty()
                                 ? QCoreApplication::translate("tobrin::CommandLine", "(no key)")
                                 : ShortcutText(key.shortcut);
    // The widest shortcut is known only after the last key, so the lines are collected here and
    // laid out in a second loop.
    width = std::max(width, shortcut.size());
    // A key with no button (Backspace) has no caption to show.
    others.push_back({shortcut, key.HasButton() ? caption : QString(), SpokenName(key)});
  }
  QString text =
      QCoreApplication::translate("tobrin::CommandLine",
                                  "Keys: %1 are typed as they read (the point also as , or .).")
          .arg(typed.join(' ')) +
      "\n";
  for (const auto& [shortcut, caption, spoken] : others) {
    // A negative field width aligns left: with a longest shortcut of 9 characters, "Enter" gets 4
    // spaces after it. The caption column is at least 4 wide.
    text += QString("  %1  %2  %3\n")
                .arg(shortcut, -static_cast<int>(width))
                .arg(caption, -4)
                .arg(spoken);
  }
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // The texts are in the user's language where the caller has installed the
  // translations (for --help and errors only: a plain start installs nothing
  // this early).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(
      {"h", "help"},
      QCoreApplication::translate("tobrin::CommandLine", "Show this help and exit."));
  const QCommandLineOption version(
      {"v", "version"},
      QCoreApplication::translate("tobrin::CommandLine", "Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  for (const char* name : kQtOptionsWithValue) {
    // The value name makes the parser take the next argument as the value: in "-style fusion",
    // "fusion" belongs to style. Without it, "fusion" would be left as a positional argument and
    // refused below.
    QCommandLineOption option(name, "", "value");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlags) {
    QCommandLineOption option(name);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  CommandLine result;
  // parse() only reports, where process() would print and exit by itself. The order of the tests
  // decides between mixed requests: a mistake comes before --help, and --help before --version, so
  // "--help extra" is an error.
  if (!parser.parse(arguments)) {
    result.action = CommandLine::Action::kError;
    result.text = parser.errorText().toStdString();
  } else if (!parser.positionalArguments().isEmpty()) {
    result.action = CommandLine::Action::kError;
    result.text = QCoreApplication::translate("tobrin::CommandLine", "unexpected argument '%1'")
                      .arg(parser.positionalArguments().first())
                      .toStdString();
  } else if (parser.isSet(help)) {
    result.action = CommandLine::Action::kHelp;
    // The description, with its key lines, only when it is shown.
    parser.setApplicationDescription(
        QCoreApplication::translate(
            "tobrin::CommandLine",
            "A small always-on-top calculator with a tape, exact in 80-bit extended arithmetic.\n"
            "Qt's own options, such as -platform and -style, work as usual.") +
        "\n\n" + KeysHelp() +
        QCoreApplication::translate(
            "tobrin::CommandLine",
            "Ctrl+Z right after c brings back what it cleared, Ctrl+H hides or shows\n"
            "the tape, Shift+F10 opens a menu. Tab moves between the keys, Space\n"
            "presses one."));
    // Without an application object Qt cannot name the program itself.
    result.text = parser.helpText().replace("<executable_name>", "tobrin").toStdString();
  } else if (parser.isSet(version)) {
    result.action = CommandLine::Action::kVersion;
    result.text = "tobrin " TOBRIN_VERSION;
  }
  // For help, version and error it stays false, as no window is started.
  result.platformChosen = result.action == CommandLine::Action::kRun && parser.isSet("platform");
  return result;
}

bool ShouldStartOnXcb(const char* waylandDisplay, const char* display, const char* qtQpaPlatform,
                      bool platformChosen) {
  return Set(waylandDisplay) && Set(display) && !Set(qtQpaPlatform) && !platformChosen;
}

namespace {

bool IsScale(QString text) {
  text = text.trimmed();
  // The last "=" ends the screen's name: "NAME=1.5" is checked as "1.5", and "NAME=" as an empty
  // text, which is no number. Without a "=" the whole text is the scale.
  const qsizetype equals = text.lastIndexOf(u'=');
  if (equals >= 0) text = text.mid(equals + 1);
  bool number = false;
  const double scale = text.toDouble(&number);
  return number && std::isfinite(scale) && scale >= 0.1 && scale <= 10.0;
}

}  // namespace

std::vector<UnusableVariable> UnusableScaleVariables(
    const std::function<const char*(const char*)>& environment) {
  std::vector<UnusableVariable> unusable;
  // `why` is a source text marked at the call and translated here. The two-argument arg() fills
  // both places at once, so a value that itself contains "%1" is shown as it stands.
  const auto Say = [&](const char* name, const QString& value, const char* why) {
    unusable.push_back({name, QCoreApplication::translate("tobrin::CommandLine", why)
                                  .arg(QLatin1String(name), value)
                                  .toStdString()});
  };
  if (const char* value = environment("QT_SCALE_FACTOR");
      value && *value && !IsScale(QString::fromLocal8Bit(value))) {
    Say("QT_SCALE_FACTOR", QString::fromLocal8Bit(value),
        QT_TRANSLATE_NOOP("tobrin::CommandLine",
                          "%1=\"%2\" ignored: a scale is a number from 0.1 to 10"));
  }
  if (const char* value = environment("QT_SCREEN_SCALE_FACTORS"); value && *value) {
    const QStringList screens = QString::fromLocal8Bit(value).split(u';', Qt::SkipEmptyParts);
    // One bad entry rejects the whole variable, which is reported once with its full value: in
    // "1;0" the 0 fails, and the 1 goes with it.
    if (!std::all_of(screens.begin(), screens.end(), IsScale)) {
      Say("QT_SCREEN_SCALE_FACTORS", QString::fromLocal8Bit(value),
          QT_TRANSLATE_NOOP("tobrin::CommandLine",
                            "%1=\"%2\" ignored: a scale is a number from 0.1 to 10"));
    }
  }
  if (const char* value = environment("QT_FONT_DPI"); value && *value) {
    bool number = false;
    // toInt() fails on "96.5", "96dpi" and numbers too big for an int, so the range test decides
    // only for whole numbers.
    const int dpi = QString::fromLocal8Bit(value).trimmed().toInt(&number);
    if (!number || dpi < 24 || dpi > 1200) {
      Say("QT_FONT_DPI", QString::fromLocal8Bit(value),
          QT_TRANSLATE_NOOP("tobrin::CommandLine",
                            "%1=\"%2\" ignored: a font resolution is a whole number from 24 "
                            "to 1200"));
    }
  }
  return unusable;
}

}  // namespace tobrin
