#include "calculator2/accessible_frames.h"

#include <QAccessible>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace tobrin {

namespace {

// The windows with a frame open; the handler is installed while there is
// one. Qt calls the handler from the GUI thread only.
std::vector<AccessibleFrames*>& OpenFrames() {
  static std::vector<AccessibleFrames*> open;
  return open;
}

QAccessible::UpdateHandler previousHandler = nullptr;

// Hands an event to what would have had it without our handler.
void SendOn(QAccessibleEvent* event) {
  if (previousHandler) {
    previousHandler(event);
    return;
  }
  const QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(ours);
}

void Handle(QAccessibleEvent* event) {
  for (AccessibleFrames* frames : std::vector<AccessibleFrames*>(OpenFrames())) {
    if (frames->Take(event)) return;
  }
  SendOn(event);
}

void Close(AccessibleFrames* frames) {
  auto& open = OpenFrames();
  const auto found = std::find(open.begin(), open.end(), frames);
  if (found == open.end()) return;
  open.erase(found);
  if (open.empty()) QAccessible::installUpdateHandler(previousHandler);
}

}  // namespace

AccessibleFrames::AccessibleFrames(QLineEdit* display, QObject* tape, QObject* notice,
                                   QObject* noticeText, Sink send)
    : QObject(display),
      display_(display),
      tape_(tape),
      notice_(notice),
      noticeText_(noticeText),
      send_(std::move(send)) {
  frame_.setSingleShot(true);
  frame_.setInterval(kFrameMs);
  connect(&frame_, &QTimer::timeout, this, &AccessibleFrames::Flush);
}

AccessibleFrames::~AccessibleFrames() { Close(this); }

void AccessibleFrames::Open() {
  if (open_) return;
  if (!send_ && !QAccessible::isActive()) {
    // Nobody hears it; a reader that comes later reads the display as it
    // is then, and hears changes from there.
    toldKnown_ = false;
    return;
  }
  if (!toldKnown_ && display_) {
    toldDisplay_ = display_->text();  // not changed yet: the frame comes first
    toldKnown_ = true;
  }
  open_ = true;
  if (OpenFrames().empty()) previousHandler = QAccessible::installUpdateHandler(Handle);
  OpenFrames().push_back(this);
  frame_.start();
}

void AccessibleFrames::ChangingDisplay(DisplayChange change) {
  Open();
  if (change == DisplayChange::kNewText) displayReplaced_ = true;
}

bool AccessibleFrames::Take(QAccessibleEvent* event) {
  QObject* const object = event->object();
  const QAccessible::Event type = event->type();
  if (object && object == display_.data() &&
      (type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
       type == QAccessible::TextUpdated)) {
    displayChanged_ = true;
    return true;
  }
  if (object && object == display_.data() && type == QAccessible::TextCaretMoved) {
    displayCaret_ = true;
    return true;
  }
  if (object && object == tape_.data() && type == QAccessible::TextInserted) {
    const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
    if (tapeHeld_ && insert->changePosition() != tapeAt_ + tapeText_.size()) Flush();
    if (!tapeHeld_) {
      tapeHeld_ = true;
      tapeAt_ = insert->changePosition();
    }
    tapeText_ += insert->textInserted();
    if (!open_) Open();
    return true;
  }
  if (object && object == noticeText_.data() && type == QAccessible::NameChanged) {
    noticeNamed_ = true;
    return true;
  }
  if (object && object == notice_.data() && type == QAccessible::ObjectShow) {
    noticeShown_ = true;
    return true;
  }
  Flush();
  return false;
}

void AccessibleFrames::Flush() {
  frame_.stop();
  const bool wasOpen = open_;
  open_ = false;
  Close(this);
  if (!wasOpen) return;
  if (displayChanged_ && display_) {
    // A new number is replaced whole, as Qt tells a line edit's new text: a
    // reader that speaks the change speaks the number, never a part of it
    // ("84" of 847).
    const QString now = display_->text();
    const qsizetype told = toldDisplay_.size();
    if (now != toldDisplay_) {
      if (!displayReplaced_ && now.startsWith(toldDisplay_)) {
        QAccessibleTextInsertEvent event(display_.data(), static_cast<int>(told), now.mid(told));
        Send(&event);
      } else if (!displayReplaced_ && toldDisplay_.startsWith(now)) {
        QAccessibleTextRemoveEvent event(display_.data(), static_cast<int>(now.size()),
                                         toldDisplay_.mid(now.size()));
        Send(&event);
      } else if (toldDisplay_.isEmpty()) {
        QAccessibleTextInsertEvent event(display_.data(), 0, now);
        Send(&event);
      } else if (now.isEmpty()) {
        QAccessibleTextRemoveEvent event(display_.data(), 0, toldDisplay_);
        Send(&event);
      } else {
        QAccessibleTextUpdateEvent event(display_.data(), 0, toldDisplay_, now);
        Send(&event);
      }
    }
    toldDisplay_ = now;
  }
  if (displayCaret_ && display_) {
    QAccessibleTextCursorEvent event(display_.data(), display_->cursorPosition());
    Send(&event);
  }
  if (tapeHeld_ && tape_) {
    QAccessibleTextInsertEvent event(tape_.data(), tapeAt_, tapeText_);
    Send(&event);
  }
  if (noticeNamed_ && noticeText_) {
    QAccessibleEvent event(noticeText_.data(), QAccessible::NameChanged);
    Send(&event);
  }
  if (noticeShown_ && notice_) {
    QAccessibleEvent event(notice_.data(), QAccessible::ObjectShow);
    Send(&event);
  }
  displayChanged_ = displayCaret_ = displayReplaced_ = tapeHeld_ = noticeNamed_ = noticeShown_ =
      false;
  tapeText_.clear();
}

void AccessibleFrames::Send(QAccessibleEvent* event) {
  if (send_) {
    send_(event);
  } else {
    SendOn(event);
  }
}

}  // namespace tobrin

// moc output compiled here rather than in a translation unit of its own,
// which would parse the Qt headers once more.
#include "moc_accessible_frames.cpp"
