#pragma once

#include <QWidget>

namespace tobrin {

// Says a short text to a screen reader whatever has the focus, as a
// desktop's status-bar notification does: Qt 6.4 has no announcement
// event, and Orca reads a text control's changes only while it has the
// focus. The announcer is an empty status bar holding one notification;
// Announce() names the notification and reports it shown, which Orca speaks
// as the text alone. Nothing is drawn, and neither takes the focus.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);
  void Announce(const QString& text);
  // The notification whose events say an announcement.
  QObject* Notification() const { return notice_; }

 private:
  QWidget* notice_;
};

}  // namespace tobrin
