#pragma once

#include <QString>

#include <chrono>

class QWidget;

namespace tobrin {

// The clipboard's text for a paste, read so that no other program can hold
// the window: Qt's own read on X waits 5 s for each form of the text it
// asks the clipboard's owner for (15 s in all for an owner that never
// answers), with the window frozen meanwhile. On X this asks for UTF-8
// text, then Latin-1, and gives up once `limit` has passed; the window goes
// on painting meanwhile, while the keys typed wait their turn, so they
// still come after the paste. Elsewhere (Wayland, whose reads Qt bounds
// itself, and Qt's offscreen platform) it is Qt's read.
struct ClipboardText {
  enum class Outcome {
    kText,  // `text` holds it (perhaps empty)
    kNoText,  // the clipboard holds something, but no text (an image)
    kNoAnswer,  // its owner did not answer within the limit, or is gone
    kTooLong,  // sent in parts (INCR): far longer than any number
  };
  Outcome outcome = Outcome::kNoText;
  QString text;
};
ClipboardText ReadClipboardText(QWidget& window, std::chrono::milliseconds limit);

}  // namespace tobrin
