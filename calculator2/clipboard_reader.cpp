/*
 * Reads the clipboard as text within a time limit on X11, and through Qt's own read elsewhere.
 * ReadClipboardText picks the path; XcbRead asks the owner for one text form after another, and
 * for each a SelectionAnswer filters native events in a nested loop until the reply or the
 * timeout. The owner puts its data in a property of our window, which is fetched only after that
 * reply. The forms share one clock, so the limit covers the waits for both together.
 */
#include "calculator2/clipboard_reader.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#if TOBRIN_HAS_XCB
#include <xcb/xcb.h>
#endif

namespace tobrin {

namespace {

ClipboardText QtsRead() {
  return {ClipboardText::Outcome::kText, QGuiApplication::clipboard()->text()};
}

#if TOBRIN_HAS_XCB

// Asks the server to create the atom if it is new, and blocks for that reply; XCB_ATOM_NONE stands
// for a failed request.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Waits in a loop of its own for the SelectionNotify that answers our
// request: paint and timer events go on, keys and clicks wait in Qt's queue.
class SelectionAnswer : public QAbstractNativeEventFilter {
 public:
  SelectionAnswer(xcb_window_t window, xcb_atom_t target) : window_(window), target_(target) {}

  // The property the owner wrote (XCB_ATOM_NONE: it would not), or
  // nullopt when no answer came in time.
  std::optional<xcb_atom_t> Wait(std::chrono::milliseconds limit) {
    // A refused first form can use up the time: with a limit of 500 ms and 500 gone, 0 is left,
    // and the wait ends as unanswered.
    if (limit.count() <= 0) return std::nullopt;
    QCoreApplication::instance()->installNativeEventFilter(this);
    QTimer::singleShot(limit, &loop_, &QEventLoop::quit);
    loop_.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeNativeEventFilter(this);
    return property_;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as owners send this one: 0x9F & 0x7F is
    // 31, XCB_SELECTION_NOTIFY.
    if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
    // The two forms differ in target, so a late answer for the first does not end the wait for the
    // second.
    if (notify->requestor != window_ || notify->target != target_) return false;
    property_ = notify->property;
    loop_.quit();
    return true;
  }

 private:
  xcb_window_t window_;
  xcb_atom_t target_;
  std::optional<xcb_atom_t> property_;
  QEventLoop loop_;
};

ClipboardText XcbRead(xcb_connection_t* connection, xcb_window_t window,
                      std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
  const xcb_atom_t incr = Atom(connection, "INCR");
  const xcb_atom_t into = Atom(connection, "TOBRIN_PASTE");
  struct Form {
    xcb_atom_t target;
    bool utf8;
  };
  const Form forms[] = {{Atom(connection, "UTF8_STRING"), true}, {XCB_ATOM_STRING, false}};
  for (const Form& form : forms) {
    // Clears what an earlier paste may have left, so old data cannot pass for this answer.
    xcb_delete_property(connection, window, into);
    xcb_convert_selection(connection, window, clipboard, form.target, into, XCB_CURRENT_TIME);
    // Without the flush the request could stay in xcb's buffer while the loop waits for its
    // answer.
    xcb_flush(connection);
    SelectionAnswer answer(window, form.target);
    const std::optional<xcb_atom_t> property =
        answer.Wait(limit - std::chrono::milliseconds(clock.elapsed()));
    if (!property) return {ClipboardText::Outcome::kNoAnswer, {}};
    if (*property == XCB_ATOM_NONE) continue;  // not in this form
    // A number is a few bytes; a megabyte is far more than any text to read.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 1, window, *property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 18);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return {ClipboardText::Outcome::kNoAnswer, {}};
    // The length asked for counts units of four bytes: 1 << 18 is 262,144 units, or 1,048,576
    // bytes, and bytes_after tells of any beyond them.
    if (reply->type == incr || reply->bytes_after > 0)
      return {ClipboardText::Outcome::kTooLong, {}};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int size = xcb_get_property_value_length(reply.get());
    // The value has no terminating zero, so its size goes along.
    return {ClipboardText::Outcome::kText,
            form.utf8 ? QString::fromUtf8(bytes, size) : QString::fromLatin1(bytes, size)};
  }
  return {ClipboardText::Outcome::kNoText, {}};
}

#endif

}  // namespace

ClipboardText ReadClipboardText(QWidget& window, std::chrono::milliseconds limit) {
#if TOBRIN_HAS_XCB
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
      // Our own clipboard needs no asking; Qt answers it at once.
      if (QGuiApplication::clipboard()->ownsClipboard()) return QtsRead();
      return XcbRead(x11->connection(), static_cast<xcb_window_t>(window.window()->winId()), limit);
    }
  }
#endif
  (void)window;
  (void)limit;
  return QtsRead();
}

}  // namespace tobrin
