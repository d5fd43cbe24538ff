#pragma once

#include <QTimer>
#include <QtGlobal>

namespace tobrin {

// Qt's own warnings that come once a key (the accessibility bridge's
// "keyEventError" while a screen reader lags or its bus is gone) would fill
// the desktop session's log: 280 bytes a key, 162 MB for a long day. While
// a QuietLog lives, each distinct message is written once as Qt writes it;
// its repeats are counted and said in one line, once a minute while there
// are any, and at the end:
//   tobrin: 5 more of: QSpiApplication::keyEventError ...
class QuietLog {
 public:
  QuietLog();
  ~QuietLog();
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

  // Writes the counts of the repeats held back since the last time.
  static void SayRepeats();

 private:
  QtMessageHandler previous_;
  QTimer minute_;
};

}  // namespace tobrin
