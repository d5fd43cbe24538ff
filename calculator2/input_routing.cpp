// The window's input routing: which key-down reaches which control, button
// or command, whatever has the focus, and the display's double-click.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "calculator2/key_map.h"
#include "calculator2/main_window.h"
#include "core/number_text.h"

namespace tobrin {

namespace {

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The platform's copy and paste keys, and Ctrl+Insert and Shift+Insert
// wherever the platform does not count them.
bool IsCopy(const QKeyEvent& event) {
  const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
  return event.matches(QKeySequence::Copy) ||
         (event.key() == Qt::Key_Insert && modifiers == Qt::ControlModifier);
}
bool IsPaste(const QKeyEvent& event) {
  const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
  return event.matches(QKeySequence::Paste) ||
         (event.key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier);
}
// The keys that open a context menu: the Menu key, and Shift+F10 as in
// other desktop programs (Qt knows only the Menu key).
bool IsMenuKey(const QKeyEvent& event) {
  const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
  return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Ctrl+H hides and shows the tape, as the history pane of other desktop
// calculators.
bool IsPaneToggle(const QKeyEvent& event) {
  return event.key() == Qt::Key_H &&
         (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

}  // namespace

bool TForm1::SelectNumberInDisplay(const QMouseEvent& event) {
  const QString text = ReadOut->text();
  const int position = ReadOut->cursorPositionAt(event.position().toPoint());
  const TextSpan span = NumberAt(text.toStdString(), static_cast<std::size_t>(position));
  if (span.length == 0) return false;
  ReadOut->setSelection(static_cast<int>(span.start), static_cast<int>(span.length));
  return true;
}

bool TForm1::FormKeyDown(const QKeyEvent& event) {
  // What a click of the key's button runs, without the round trip through
  // the button.
  const KeyPress press = KeyPressOf(event);
  Operation operation = OperationForKey(press);
  // A mark typed on the main keyboard may group thousands ("1.234,56" under
  // ","); the pad's decimal key is always the point.
  if (operation == &Calculator::ButtonDecimalClick && !(press.modifiers & Qt::KeypadModifier) &&
      (press.key == Qt::Key_Period || press.key == Qt::Key_Comma)) {
    operation = MarkKey(press.key == Qt::Key_Period ? '.' : ',', calculator_.Separator());
  }
  return operation && Run(operation);
}

bool TForm1::AppMessage(QObject* receiver, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Qt hands a key press to the focus widget (the window itself when no
  // control has the focus) and then up through its parents; this filter
  // sees every stop. Act on the first only, and only for this window, so
  // each key-down is handled once.
  QWidget* focus = QApplication::focusWidget();
  if (receiver != (focus ? focus : static_cast<QWidget*>(this))) return false;
  if (focus && !isAncestorOf(focus)) return false;

  const auto& key = static_cast<const QKeyEvent&>(*event);
  switch (ZoomForKey(KeyPressOf(key))) {
    case ZoomKey::kIn: ZoomIn(); return true;
    case ZoomKey::kOut: ZoomOut(); return true;
    case ZoomKey::kReset: SetZoom(StartZoom()); return true;
    case ZoomKey::kNone: break;
  }
  if (IsCopy(key)) {
    CopyToClipboard();
    return true;
  }
  if (IsPaste(key)) {
    PasteFromClipboard();
    return true;
  }
  if (IsPaneToggle(key)) {
    ButtonPane->click();
    return true;
  }
  if (key.matches(QKeySequence::Save)) {
    SaveTape();
    return true;
  }
  if (key.matches(QKeySequence::Print)) {
    PrintTape();
    return true;
  }
  // Shift+F10 and the Menu key open the display's or the tape's menu.
  if (IsMenuKey(key) && (focus == ReadOut || focus == Memo1)) {
    OpenMenuFromKeyboard(*focus);
    return true;
  }
  // Ctrl+Z undoes a "c" (the key, Escape or the button) pressed just before.
  if (key.matches(QKeySequence::Undo)) {
    Run(&Calculator::UndoClear);
    return true;
  }
  // Enter means "=" whichever control has the focus; left alone, Qt would
  // give it to that control. Alt+Enter and a focused "=" take the key map's
  // way, which also clicks "=" once.
  QWidget* active = focusWidget();
  if (IsEnter(key) && !(key.modifiers() & Qt::AltModifier) && active && active != ButtonEquals) {
    Run(&Calculator::ButtonEqualsClick);
    return true;
  }
  return FormKeyDown(key);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    if (mouse.button() == Qt::LeftButton) {
      if (watched == ReadOut && SelectNumberInDisplay(mouse)) return true;
    }
  }
  return AppMessage(watched, event) || QWidget::eventFilter(watched, event);
}

}  // namespace tobrin
