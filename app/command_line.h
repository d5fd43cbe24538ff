#pragma once

#include <QStringList>

#include <string>

namespace tobrin {

// What tobrin's command line asks for. Qt's own options (-platform, -style,
// -display ...) are accepted and left for QApplication.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::string text;  // the help, the version line, or the one-line error
  bool platformChosen = false;  // -platform was given
};

CommandLine ParseCommandLine(const QStringList& arguments);

// Wayland lets no ordinary window stay above the others. Where the session
// also offers an X server (both WAYLAND_DISPLAY and DISPLAY are set) and the
// user has chosen no platform, the window starts on xcb, where the window
// manager keeps it on top.
bool ShouldStartOnXcb(const char* waylandDisplay, const char* display, const char* qtQpaPlatform,
                      bool platformChosen);

}  // namespace tobrin
