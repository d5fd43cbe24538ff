// tobrin's command line and its choice of platform, then the real program's
// answers to them, run where no display exists.

#include <gtest/gtest.h>

#include <unistd.h>
#include "core/version.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/quiet_log.h"
#include "app/start_up_failure.h"
#include "app/start_up_watch.h"
#include "calculator2/key_names.h"
#include "core/keys.h"
#include "tests/test_environment.h"

namespace tobrin {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, Table) {
  const struct {
    QStringList arguments;
    Action action;
    const char* text;  // what the text starts with
    bool platformChosen;
    // clang-format off
  } rows[] = {
      {{"tobrin"}, Action::kRun, "", false},
      {{"tobrin", "--help"}, Action::kHelp, "Usage: tobrin [options]", false},
      {{"tobrin", "-h"}, Action::kHelp, "Usage: tobrin [options]", false},
      {{"tobrin", "--version"}, Action::kVersion, "tobrin " TOBRIN_VERSION, false},
      {{"tobrin", "-v"}, Action::kVersion, "tobrin " TOBRIN_VERSION, false},
      {{"tobrin", "--bogus"}, Action::kError, "Unknown option 'bogus'.", false},
      {{"tobrin", "extra"}, Action::kError, "unexpected argument 'extra'", false},
      // Qt's own options keep working, with one dash or two.
      {{"tobrin", "-platform", "offscreen"}, Action::kRun, "", true},
      {{"tobrin", "--platform=xcb"}, Action::kRun, "", true},
      {{"tobrin", "-style", "fusion", "-reverse", "-qwindowgeometry", "300x200"}, Action::kRun, "",
       false},
      {{"tobrin", "-platform"}, Action::kError, "Missing value after '-platform'.", false},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    const CommandLine command = ParseCommandLine(row.arguments);
    EXPECT_EQ(command.action, row.action);
    EXPECT_TRUE(command.text.starts_with(row.text)) << command.text;
    EXPECT_EQ(command.platformChosen, row.platformChosen);
  }
}

// The help's key lines come from the key table: every key that is not
// typed as it reads has a line with the key that presses it and its name,
// and the others are on the "typed" line.
TEST(CommandLine, HelpHasALineForEveryKey) {
  const QString help = QString::fromStdString(ParseCommandLine({"tobrin", "--help"}).text);
  const QStringList lines = help.split('\n');
  const auto typed = std::find_if(lines.begin(), lines.end(),
                                  [](const QString& line) { return line.startsWith("Keys: "); });
  ASSERT_NE(typed, lines.end()) << help.toStdString();
  for (const Key& key : AllKeys()) {
    const QString caption =
        QString::fromUtf8(key.caption.data(), static_cast<qsizetype>(key.caption.size()));
    SCOPED_TRACE(caption.toStdString());
    if (key.shortcut == key.caption) {
      EXPECT_TRUE(typed->split(' ').contains(key.IsDigit() ? QString("0-9") : caption))
          << typed->toStdString();
      continue;
    }
    const QString shortcut =
        key.shortcut.empty() ? QString("(no key)") : ShortcutText(key.shortcut);
    const QStringList expected{shortcut, key.HasButton() ? caption : QString(), SpokenName(key)};
    const bool found = std::any_of(typed, lines.end(), [&](const QString& line) {
      QStringList columns = line.trimmed().split(QRegularExpression("  +"));
      if (!key.HasButton()) columns.insert(1, QString());
      return columns == expected;
    });
    EXPECT_TRUE(found) << expected.join(" | ").toStdString();
  }
}

TEST(CommandLine, XcbOnlyOnWaylandWithAnXServerAndNoChoiceMade) {
  const struct {
    const char* wayland;
    const char* display;
    const char* qpa;
    bool chosen;
    bool xcb;
    // clang-format off
  } rows[] = {
      {"wayland-0", ":0", nullptr, false, true},  // a Wayland session with XWayland
      {"wayland-0", ":0", "", false, true},       // set but empty is no choice
      {"wayland-0", nullptr, nullptr, false, false},  // no X server to go to
      {"wayland-0", "", nullptr, false, false},
      {nullptr, ":0", nullptr, false, false},     // an X session: xcb anyway
      {"wayland-0", ":0", "wayland", false, false},  // the user chose
      {"wayland-0", ":0", nullptr, true, false},     // -platform given
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << (row.wayland ? row.wayland : "-") << " " << (row.display ? row.display : "-")
                 << " " << (row.qpa ? row.qpa : "-") << " " << row.chosen);
    EXPECT_EQ(ShouldStartOnXcb(row.wayland, row.display, row.qpa, row.chosen), row.xcb);
  }
}

TEST(StartUpFailure, OneLineFromQtsMessages) {
  const struct {
    QStringList messages;
    const char* wayland;
    const char* line;
    // clang-format off
  } rows[] = {
      {{"could not connect to display :9",
        "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
       nullptr, "cannot open the display \":9\""},
      {{"could not connect to display "}, nullptr,
       "cannot open the display \"\" (DISPLAY is not set)"},
      {{"Failed to create wl_display (No such file or directory)"}, "wayland-1",
       "cannot open the Wayland display \"wayland-1\""},
      {{"Failed to create wl_display (No such file or directory)"}, nullptr,
       "cannot open the Wayland display \"wayland-0\""},  // the one Wayland tries
      {{"Could not find the Qt platform plugin \"wayland\" in \"\""}, nullptr,
       "the Qt platform plugin \"wayland\" is not installed (its package is qt6-wayland)"},
      // Qt tries X after Wayland: without an X server, Wayland's plugin is
      // what is missing.
      {{"Could not find the Qt platform plugin \"wayland\" in \"\"", "could not connect to display "},
       "wayland-0", "the Qt platform plugin \"wayland\" is not installed (its package is qt6-wayland)"},
      {{"Could not find the Qt platform plugin \"eglfs\" in \"\""}, nullptr,
       "the Qt platform plugin \"eglfs\" is not installed"},
      {{"something else"}, nullptr, "cannot start the window system's connection"},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(StartUpFailure(row.messages, row.wayland), row.line);
  }
}

// The real program without any display: had it tried to open its window,
// Qt would abort for want of an X server.
TEST(CommandLine, TheProgramAnswersWithoutAWindow) {
  const struct {
    const char* arguments;
    int status;
    const char* out;
    const char* err;
    const char* display = nullptr;
    const char* environment = "";
    // clang-format off
  } rows[] = {
      {"--version", 0, "tobrin " TOBRIN_VERSION "\n", ""},
      {"--bogus", 2, "", "tobrin: Unknown option 'bogus'.\n"},
      {"-platform", 2, "", "tobrin: Missing value after '-platform'.\n"},
      // Qt's own answer is an abort (status 134) and a paragraph about
      // reinstalling the program.
      {"", 1, "", "tobrin: cannot open the display \"\" (DISPLAY is not set)\n"},
      {"", 1, "", "tobrin: cannot open the display \":987\"\n", ":987"},
      // In the user's language (Qt reads it from the environment alone).
      {"-platform nosuch", 1, "",
       "tobrin: le module de plateforme Qt \"nosuch\" n\u2019est pas install\u00e9\n", nullptr,
       "LC_ALL=fr_FR.UTF-8 "},
      {"12", 2, "", "tobrin: unexpected argument '12'\n"},
      {"12", 2, "", "tobrin: unerwartetes Argument \u201e12\u201c\n", nullptr, "LC_ALL=de_DE.UTF-8 "},
      // A scale Qt cannot use (a negative one crashed it at the first
      // paint; 0 and nan left it without a window) is left out, and said.
      {"", 1, "",
       "tobrin: QT_SCALE_FACTOR=\"-1\" ignored: a scale is a number from 0.1 to 10\n"
       "tobrin: cannot open the display \":987\"\n", ":987", "QT_SCALE_FACTOR=-1 "},
      {"", 1, "",
       "tobrin: QT_SCALE_FACTOR=\"nan\" ignored: a scale is a number from 0.1 to 10\n"
       "tobrin: QT_SCREEN_SCALE_FACTORS=\"a=2;b=0\" ignored: a scale is a number from 0.1 to "
       "10\ntobrin: QT_FONT_DPI=\"96.5\" ignored: a font resolution is a whole number from 24 to "
       "1200\ntobrin: cannot open the display \":987\"\n", ":987",
       "QT_SCALE_FACTOR=nan QT_SCREEN_SCALE_FACTORS=\"a=2;b=0\" QT_FONT_DPI=96.5 "},
      {"", 1, "", "tobrin: cannot open the display \":987\"\n", ":987",
       "QT_SCALE_FACTOR=0.1 QT_SCREEN_SCALE_FACTORS=\"a=2;10\" QT_FONT_DPI=24 "},
      {"", 1, "",
       "tobrin: QT_SCALE_FACTOR=\"0\" wird nicht beachtet: eine Skalierung ist eine Zahl von 0,1 "
       "bis 10\ntobrin: die Anzeige \":987\" kann nicht ge\u00f6ffnet werden\n", ":987",
       "LC_ALL=de_DE.UTF-8 QT_SCALE_FACTOR=0 "},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments);
    const std::string err =
        testing::TemporaryDirectory() + "/tobrin-start-up-" + std::to_string(::getpid());
    const std::string display = row.display ? std::string("DISPLAY=") + row.display + " " : "";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + display + row.environment +
                                "QT_QPA_PLATFORM=xcb " + TOBRIN_PATH + " " + row.arguments + " 2>" +
                                err + "; echo \"[$?]\"; cat " + err + "; rm -f " + err;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ::pclose(pipe);
    // The program's stdout, its exit status in brackets, then its stderr.
    EXPECT_EQ(output, std::string(row.out) + "[" + std::to_string(row.status) + "]\n" + row.err);
  }
}

// A start that waits (the main thread using no time) is ended with a line;
// one that works, however long, is not. Each runs in a child process,
// which the watch may end.
TEST(StartUpWatch, StuckEndsSlowGoesOn) {
  const struct {
    const char* name;
    bool working;  // spins rather than sleeps
    int status;
    const char* err;
  } rows[] = {
      {"waits", false, 1, "tobrin: cannot start: the start made no progress for 1 seconds\n"},
      {"works for three rings", true, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(err[1], 2);
      StartUpWatch watch(1);
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
      volatile unsigned long spins = 0;
      while (std::chrono::steady_clock::now() < end) {
        if (row.working) {
          spins = spins + 1;
        } else {
          ::usleep(100'000);
        }
      }
      ::_exit(0);
    }
    ::close(err[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), row.status);
    EXPECT_EQ(said, row.err);
  }
}

}  // namespace
}  // namespace tobrin

// A warning that Qt writes once a key is written once; its repeats are
// counted and said in one line, so a long day cannot fill the session's log.
TEST(QuietLog, RepeatsAreCountedNotWritten) {
  int argc = 1;
  char name[] = "start_up_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  const std::string path = tobrin::testing::TemporaryDirectory() + "/quiet-log-stderr";
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 2);
  {
    const tobrin::QuietLog log;
    for (int i = 0; i < 1000; ++i) {
      qWarning("QSpiApplication::keyEventError \"org.freedesktop.DBus.Error.NoReply\"");
      if (i == 0) qWarning("another");
    }
    tobrin::QuietLog::SayRepeats();
    qWarning("another");  // counted again after the last count was said
  }
  qWarning("after");  // the log is gone: written as Qt writes it
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  EXPECT_EQ(
      written,
      "QSpiApplication::keyEventError \"org.freedesktop.DBus.Error.NoReply\"\n"
      "another\n"
      "tobrin: 999 more of: QSpiApplication::keyEventError \"org.freedesktop.DBus.Error.NoReply\"\n"
      "tobrin: 1 more of: another\n"
      "after\n");
}
