/*
 * Holds back Qt's messages while the application object is made and, if Qt gives up for want of a
 * platform, replaces its abort with one line chosen from them. The constructor starts the
 * collecting, HoldStartUpMessages() fills the list and ends the program on that fatal message, and
 * the destructor passes the list on after a start that went through. Qt's handler is a plain
 * function, so the state is held in file-level variables: only one report may live at a time.
 */
#include "app/start_up_failure.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tobrin {

namespace {

bool Set(const char* value) { return value && *value; }

// StartUpFailure's lines, marked for lupdate.
const char* const kNoWaylandPlugin = QT_TRANSLATE_NOOP(
    "tobrin::StartUp",
    "the Qt platform plugin \"wayland\" is not installed (its package is qt6-wayland)");
const char* const kNoPlugin =
    QT_TRANSLATE_NOOP("tobrin::StartUp", "the Qt platform plugin \"%1\" is not installed");
const char* const kDisplayNotSet =
    QT_TRANSLATE_NOOP("tobrin::StartUp", "cannot open the display \"\" (DISPLAY is not set)");
const char* const kNoDisplay =
    QT_TRANSLATE_NOOP("tobrin::StartUp", "cannot open the display \"%1\"");
const char* const kNoWaylandDisplay =
    QT_TRANSLATE_NOOP("tobrin::StartUp", "cannot open the Wayland display \"%1\"");
const char* const kNoConnection =
    QT_TRANSLATE_NOOP("tobrin::StartUp", "cannot start the window system's connection");

// A null argument means that the text has no %1 to fill.
std::string Say(const char* text, const QString& argument = {}) {
  QString line = QCoreApplication::translate("tobrin::StartUp", text);
  if (!argument.isNull()) line = line.arg(argument);
  return line.toStdString();
}

}  // namespace

std::string StartUpFailure(const QStringList& messages, const char* waylandDisplay) {
  static const QRegularExpression xcb("^could not connect to display ?(.*)$");
  static const QRegularExpression missing("^Could not find the Qt platform plugin \"([^\"]*)\"");
  // A Wayland desktop without an X server: Qt tries Wayland, then X. That
  // Wayland's plugin is missing is the one thing to say, with its package.
  for (const QString& message : messages) {
    if (const auto match = missing.match(message);
        match.hasMatch() && match.captured(1) == "wayland") {
      return Say(kNoWaylandPlugin);
    }
  }
  for (const QString& message : messages) {
    if (const auto match = xcb.match(message); match.hasMatch()) {
      // ":9" is kept as the name; a message that ends after "display" leaves it empty, which is
      // read as DISPLAY not set.
      const QString name = match.captured(1).trimmed();
      return name.isEmpty() ? Say(kDisplayNotSet) : Say(kNoDisplay, name);
    }
    if (message.startsWith("Failed to create wl_display")) {
      return Say(kNoWaylandDisplay, Set(waylandDisplay) ? waylandDisplay : "wayland-0");
    }
    if (const auto match = missing.match(message); match.hasMatch()) {
      return Say(kNoPlugin, match.captured(1));
    }
  }
  return Say(kNoConnection);
}

namespace {

// Not null from the constructor to the destructor, the time in which HoldStartUpMessages() is
// installed, since that uses the list unchecked.
QList<std::pair<QtMsgType, QString>>* startUpMessages = nullptr;
QtMessageHandler previousHandler = nullptr;
void (*translate)(QCoreApplication&) = nullptr;

QStringList Texts(const QList<std::pair<QtMsgType, QString>>& messages) {
  QStringList texts;
  for (const auto& message : messages) texts << message.second;
  return texts;
}

void HoldStartUpMessages(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (type == QtFatalMsg && message.contains("no Qt platform plugin could be initialized")) {
    // The application object is half made, but it can take translations.
    if (translate && QCoreApplication::instance()) translate(*QCoreApplication::instance());
    std::fprintf(stderr, "tobrin: %s\n",
                 StartUpFailure(Texts(*startUpMessages), std::getenv("WAYLAND_DISPLAY")).c_str());
    std::fflush(stderr);
    // Ends at once, with no destructors run, as the application object is only half made; the
    // messages held are dropped in favour of the line.
    std::_Exit(1);
  }
  if (type == QtFatalMsg) {
    qInstallMessageHandler(previousHandler);
    qt_message_output(type, context, message);
    return;
  }
  startUpMessages->append({type, message});
}

}  // namespace

StartUpFailureReport::StartUpFailureReport(void (*installTranslations)(QCoreApplication&)) {
  translate = installTranslations;
  startUpMessages = new QList<std::pair<QtMsgType, QString>>;
  // Installed last, when the list it appends to exists.
  previousHandler = qInstallMessageHandler(HoldStartUpMessages);
}

StartUpFailureReport::~StartUpFailureReport() {
  // The handler must go back before the loop: otherwise qt_message_output() could hand each
  // message to HoldStartUpMessages() again, which would append to the list being walked.
  qInstallMessageHandler(previousHandler);
  // Held back only in case the start failed; it did not.
  for (const auto& [type, message] : *startUpMessages) {
    qt_message_output(type, QMessageLogContext(), message);
  }
  delete startUpMessages;
  startUpMessages = nullptr;
}

}  // namespace tobrin
