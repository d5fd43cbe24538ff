#pragma once

#include <QWidget>

namespace tobrin {

// Says a short text to a screen reader whatever has the focus, as a
// desktop's status-bar notification does: Qt 6.4 has no announcement
// event, and Orca reads a text control's changes only while it has the
// focus. The announcer is an empty status bar holding one notification,
// which holds one label; Announce() names the label and reports the
// notification shown, which Orca speaks as the text alone and shows on the
// braille line (from the notification's labels: a named notification would
// be spoken, but brailled empty). Nothing is drawn, nothing has extents a
// flat review could find, and nothing takes the focus.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);
  void Announce(const QString& text);
  // The notification whose showing says an announcement, and the label
  // that holds its text.
  QObject* Notification() const { return notice_; }
  QObject* NotificationText() const { return text_; }

 private:
  QWidget* notice_;
  QWidget* text_;
};

}  // namespace tobrin
