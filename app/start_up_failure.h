#pragma once

#include <QStringList>

#include <string>

class QCoreApplication;

namespace tobrin {

// Qt says that it cannot reach the display in a warning, then aborts with a
// paragraph about reinstalling the program. From Qt's messages before the
// abort, the one line to say instead (without "tobrin: "):
//   "could not connect to display :9"  -> cannot open the display ":9"
//   "Failed to create wl_display (...)" -> cannot open the Wayland display "wayland-0"
//   "Could not find the Qt platform plugin \"wayland\" in \"\"" -> ... is not installed
//       (its package is qt6-wayland)
// In the user's language where translations are installed.
std::string StartUpFailure(const QStringList& messages, const char* waylandDisplay);

// While alive (while the application object is made), Qt's messages are
// held back, and its abort for want of a platform becomes StartUpFailure's
// line on stderr and exit status 1, in the user's language where
// `installTranslations` is given (it is called on the half-made application
// object). If the start succeeds, the messages held are passed on when it
// ends.
class StartUpFailureReport {
 public:
  explicit StartUpFailureReport(void (*installTranslations)(QCoreApplication&) = nullptr);
  ~StartUpFailureReport();
  StartUpFailureReport(const StartUpFailureReport&) = delete;
  StartUpFailureReport& operator=(const StartUpFailureReport&) = delete;
};

}  // namespace tobrin
