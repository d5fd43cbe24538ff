#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QAccessibleEvent;
class QLineEdit;

namespace tobrin {

// What a screen reader is told about one window, at most once a frame: the
// display's changes as one change, the tape's new lines as one insertion,
// and the last announcement alone. A key held down, a burst of keys or
// pastes would otherwise send the bus three to five messages a key, which
// a slow reader takes minutes to hear out, and which pile up in memory on
// the way. At typing speed each key is a frame of its own, told as before.
//
// Open() starts a frame before the window changes the display, the tape or
// the announcement; for the frame (kFrameMs at most) every accessibility
// event of the program passes through Take() (Qt's update handler). Events
// of other kinds (a focus change, the tape cleared, a selection) end the
// frame early: what is held is sent first, so that what is told comes in
// the order it happened. The display's change is told as a text field's
// is: characters typed are inserted and erased ones removed, those alone
// ("12" to "123" is "3" inserted at 2); a new number replaces the text the
// bus last heard.
//
// The handler is installed only while a frame is open, and a frame is
// ended before the window opens a dialog: an event that is not held is
// handed back to QAccessible::updateAccessibility, which would apply a
// table's model change twice, and only dialogs have tables.
class AccessibleFrames : public QObject {
  Q_OBJECT

 public:
  using Sink = std::function<void(QAccessibleEvent*)>;
  // `display`, `tape`, `notice` (the announcer's notification) and
  // `noticeText` (its label) are the objects whose events are held. `send` tells the bus what a
  // frame holds; by default Qt's accessibility bridge.
  AccessibleFrames(QLineEdit* display, QObject* tape, QObject* notice, QObject* noticeText,
                   Sink send = {});
  ~AccessibleFrames() override;

  // Starts a frame, if none is open and a screen reader listens (or a sink
  // was given).
  void Open();
  // Starts a frame in which the display changes: by a character typed or
  // erased (kEdit), which a reader echoes as in a text field, or to a new
  // number (kNewText), which it hears whole. A frame with a new number in
  // it tells the display whole.
  enum class DisplayChange { kEdit, kNewText };
  void ChangingDisplay(DisplayChange change);
  // Holds `event` till the frame's end, or ends the frame and returns false
  // for an event not held.
  bool Take(QAccessibleEvent* event);
  // Ends the frame: sends what it holds.
  void Flush();

  static constexpr int kFrameMs = 16;

 private:
  void Send(QAccessibleEvent* event);

  QPointer<QLineEdit> display_;
  QPointer<QObject> tape_, notice_, noticeText_;
  Sink send_;
  QTimer frame_;
  bool open_ = false;

  QString toldDisplay_;  // the display's text as the bus last heard it
  bool toldKnown_ = false;  // false while nobody listened
  bool displayChanged_ = false, displayCaret_ = false, displayReplaced_ = false;
  bool tapeHeld_ = false;
  int tapeAt_ = 0;  // where the held lines go, and what they are
  QString tapeText_;
  bool noticeNamed_ = false, noticeShown_ = false;
};

}  // namespace tobrin
