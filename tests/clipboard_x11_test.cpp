// A paste on a real X server (Xvfb, through under_xvfb.sh), from clipboard
// owners that another program could be: one that answers, one that holds
// only an image, one that never answers, one that is gone before it does.
// The paste waits at most its limit, the window paints meanwhile, and the
// box says what happened.

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "tests/window_fixture.h"

using namespace tobrin;
using namespace tobrin::testing;

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
          nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Another program that owns the clipboard, on a connection of its own and
// answering from a thread of its own, as the owner would from its process.
class Owner {
 public:
  enum class Kind { kText, kImageOnly, kSilent, kGone };

  Owner(Kind kind, std::string text = {}) : kind_(kind), text_(std::move(text)) {
    connection_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    clipboard_ = Atom(connection_, "CLIPBOARD");
    utf8_ = Atom(connection_, "UTF8_STRING");
    xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    Sync();
    if (kind_ != Kind::kSilent) thread_ = std::thread([this] { Answer(); });
  }
  ~Owner() {
    // A gone owner closed its connection when the request came.
    if (kind_ != Kind::kGone) {
      stop_ = true;
      // Wakes the thread's wait: an event to its own window.
      xcb_client_message_event_t wake = {};
      wake.response_type = XCB_CLIENT_MESSAGE;
      wake.window = window_;
      wake.type = XCB_ATOM_STRING;
      wake.format = 32;
      xcb_send_event(connection_, 0, window_, 0, reinterpret_cast<const char*>(&wake));
      xcb_flush(connection_);
    }
    if (thread_.joinable()) thread_.join();
    if (kind_ != Kind::kGone) xcb_disconnect(connection_);
  }

 private:
  // Waits until the server has done all that was sent.
  void Sync() {
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  void Answer() {
    while (!stop_) {
      xcb_generic_event_t* event = xcb_wait_for_event(connection_);
      if (!event) return;
      if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
        const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
        if (kind_ == Kind::kGone) {
          free(event);
          xcb_disconnect(connection_);
          return;
        }
        xcb_selection_notify_event_t notify = {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = XCB_ATOM_NONE;
        if (kind_ == Kind::kText && request->target == utf8_) {
          xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor,
                              request->property, utf8_, 8, static_cast<std::uint32_t>(text_.size()),
                              text_.data());
          notify.property = request->property;
        }
        xcb_send_event(connection_, 0, request->requestor, 0,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
      }
      free(event);
    }
  }

  Kind kind_;
  std::string text_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

class ClipboardX11Test : public FormTest {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server (under_xvfb.sh)");
  }

  // clang-format off
  void pasteFromAnotherProgram_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");  // after the paste
    QTest::addColumn<QString>("notice");   // the box; empty: none
    QTest::newRow("answers") << int(Owner::Kind::kText) << "12.5" << "12.5" << "";
    QTest::newRow("an image only") << int(Owner::Kind::kImageOnly) << "" << "7"
                                   << "Nothing pasted: the clipboard holds no text.";
    QTest::newRow("never answers") << int(Owner::Kind::kSilent) << "" << "7"
                                   << "Nothing pasted: the clipboard could not be read, as the "
                                      "program that holds it did not answer.";
    QTest::newRow("gone before it answers") << int(Owner::Kind::kGone) << "" << "7"
                                            << "Nothing pasted: the clipboard could not be read, "
                                               "as the program that holds it did not answer.";
    QTest::newRow("an empty text") << int(Owner::Kind::kText) << "" << "7"
                                   << "Nothing pasted: the clipboard holds no text.";
  }
  // clang-format on
  void pasteFromAnotherProgram() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, display);
    QFETCH(QString, notice);
    TForm1& f = *form_;
    ClickKeys(f, "7");
    const Owner owner(static_cast<Owner::Kind>(kind), text.toStdString());
    // The event loop goes on during the paste: a timer keeps firing.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    int ticksBeforeTheBox = -1;
    BoxCloser closer([&] { ticksBeforeTheBox = ticks; });
    QElapsedTimer clock;
    clock.start();
    f.PasteFromClipboard();
    const qint64 took = clock.elapsed();
    QVERIFY2(took < 3500, qPrintable(QString("the paste took %1 ms").arg(took)));
    QCOMPARE(f.ReadOut->text(), display);
    QCOMPARE(closer.box().text, notice);
    if (kind == int(Owner::Kind::kSilent)) {
      QVERIFY2(ticksBeforeTheBox >= 10,
               qPrintable(QString("%1 ticks while waiting").arg(ticksBeforeTheBox)));
    }
  }
};

QTEST_MAIN(ClipboardX11Test)
#include "clipboard_x11_test.moc"
