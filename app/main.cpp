#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/command_line.h"
#include "app/quiet_log.h"
#include "app/start_up_failure.h"
#include "app/start_up_watch.h"
#include "calculator2/desktop_region.h"
#include "calculator2/main_window.h"
#include "calculator2/translations.h"
#include "core/fpu.h"
#include "core/number_text.h"

int main(int argc, char** argv) {
  tobrin::fpu::Init();

  // Read before QApplication, which needs a display: --help, --version and
  // a mistyped option work anywhere and never open a window.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  tobrin::CommandLine command = tobrin::ParseCommandLine(arguments);
  using Action = tobrin::CommandLine::Action;
  if (command.action == Action::kHelp || command.action == Action::kError) {
    // Said again in the user's language, which needs an application object
    // for its translations; a plain start makes none here and parses once.
    int count = 1;
    char name[] = "tobrin";  // as the help names the program, not by its path
    char* words_argv[] = {name, nullptr};
    QCoreApplication words(count, words_argv);
    tobrin::InstallTranslations(words, QLocale());
    command = tobrin::ParseCommandLine(arguments);
  }
  if (command.action == Action::kError) {
    std::fprintf(stderr, "tobrin: %s\n", command.text.c_str());
    return 2;
  }
  if (command.action != Action::kRun) {
    std::printf("%s\n", command.text.c_str());
    return 0;
  }
  // Qt reads its scale variables as it starts and checks none: one that it
  // cannot use is left out, and said, in the user's language.
  if (!tobrin::UnusableScaleVariables(std::getenv).empty()) {
    int count = 1;
    char name[] = "tobrin";
    char* words_argv[] = {name, nullptr};
    QCoreApplication words(count, words_argv);
    tobrin::InstallTranslations(words, QLocale());
    for (const auto& variable : tobrin::UnusableScaleVariables(std::getenv)) {
      std::fprintf(stderr, "tobrin: %s\n", variable.line.c_str());
      qunsetenv(variable.name.c_str());
    }
  }
  if (tobrin::ShouldStartOnXcb(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                               std::getenv("QT_QPA_PLATFORM"), command.platformChosen)) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }

  // A calculator takes keys, not composed text. With no input method asked
  // for, Qt would still load its compose one and parse the compose table at
  // the first key (some 17 million instructions, 3 ms): the first key then
  // waited for it. A dead key is then no key, not the start of a "²" that
  // the calculator would not take either.
  if (qEnvironmentVariableIsEmpty("QT_IM_MODULE")) qputenv("QT_IM_MODULE", "none");

  // A start that stands still this long waits for something that will not
  // come; one that is merely slow is never cut short.
  tobrin::StartUpWatch watch(10);
  std::optional<tobrin::StartUpFailureReport> failure;
  failure.emplace([](QCoreApplication& app) { tobrin::InstallTranslations(app, QLocale()); });
  QApplication app(argc, argv);
  failure.reset();
  const tobrin::QuietLog quietLog;
  QApplication::setApplicationDisplayName(tobrin::kTitle);
  // The window's class on X (WM_CLASS), which the menu entry's
  // StartupWMClass names.
  QApplication::setApplicationName("Tobrin");
  // Lets a Wayland desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName("org.tobrin.Tobrin");
  tobrin::InstallTranslations(app, QLocale());
  watch.Translate();
  tobrin::TForm1 Form1(tobrin::ReadSystemDecimalSeparator());
  Form1.show();
  // The desktop's region is asked for once the loop runs, without waiting
  // for its answer: the window is there first.
  std::optional<tobrin::DesktopRegion> region;
  QTimer::singleShot(0, &Form1, [&] {
    region.emplace(QDBusConnection::sessionBus());
    tobrin::FollowDesktopRegion(Form1, *region);
    region->Watch();
  });
  // After the start-up work the loop does first (the region's bus above).
  watch.DisarmOnceRunning();
  return app.exec();
}
