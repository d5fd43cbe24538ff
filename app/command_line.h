#pragma once

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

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

// The scale variables that Qt reads with no check of its own, holding a
// value it cannot use: Qt 6.4 crashes at the first paint with a negative
// QT_SCALE_FACTOR and never shows a window with 0 or nan. A scale is a
// number from 0.1 to 10 (QT_SCALE_FACTOR, and each of QT_SCREEN_SCALE_FACTORS'
// entries, "2" or "NAME=2"); QT_FONT_DPI a whole number from 24 to 1200.
// Each unusable one is given with a line that says why, in the user's
// language: the caller unsets it before Qt starts.
struct UnusableVariable {
  std::string name;
  std::string line;
};
std::vector<UnusableVariable> UnusableScaleVariables(
    const std::function<const char*(const char*)>& environment);

}  // namespace tobrin
