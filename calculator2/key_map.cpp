#include "calculator2/key_map.h"

#include <QKeySequence>

#include <cctype>
#include <vector>

namespace tobrin {

namespace {

using C = Calculator;
constexpr Operation kDigits[] = {
    &C::Button0Click, &C::Button1Click, &C::Button2Click, &C::Button3Click, &C::Button4Click,
    &C::Button5Click, &C::Button6Click, &C::Button7Click, &C::Button8Click, &C::Button9Click};

Operation PadButton(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return kDigits[key - Qt::Key_0];
  switch (key) {
    case Qt::Key_Asterisk: return &C::ButtonMultiplyClick;
    case Qt::Key_Plus: return &C::ButtonAddClick;
    case Qt::Key_Minus: return &C::ButtonSubtractClick;
    case Qt::Key_Period:
    case Qt::Key_Comma:  // the pad's decimal key under a "," layout
      return &C::ButtonDecimalClick;
    case Qt::Key_Slash: return &C::ButtonDivideClick;
    case Qt::Key_Enter:
    case Qt::Key_Return: return &C::ButtonEqualsClick;
    case Qt::Key_Delete:  // the decimal key with Num Lock off
      return &C::ButtonCEClick;
    default:  // with Num Lock off the other pad keys move the cursor
      return nullptr;
  }
}

// The US layout's digit row: what a program-made event without a native code
// is taken to come from.
int DigitRowOfUsCharacter(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  switch (key) {
    case Qt::Key_ParenRight: return 0;
    case Qt::Key_Exclam: return 1;
    case Qt::Key_At: return 2;
    case Qt::Key_NumberSign: return 3;
    case Qt::Key_Dollar: return 4;
    case Qt::Key_Percent: return 5;
    case Qt::Key_AsciiCircum: return 6;
    case Qt::Key_Ampersand: return 7;
    case Qt::Key_Asterisk: return 8;
    case Qt::Key_ParenLeft: return 9;
    default: return -1;
  }
}

// The pad key of an X keysym, as Qt would name it with Qt::KeypadModifier;
// 0 for a key off the pad and for a navigation key the user meant (Num Lock
// off, or Shift held against it). numLock: Num Lock on and Shift not held.
int PadKeyOfKeysym(quint32 keysym, bool numLock) {
  if (keysym >= 0xffb0 && keysym <= 0xffb9) return Qt::Key_0 + int(keysym - 0xffb0);
  switch (keysym) {
    case 0xffae:  // KP_Decimal
      return Qt::Key_Period;
    case 0xffac:  // KP_Separator, the decimal key of some "," layouts
      return Qt::Key_Comma;
    case 0xffab: return Qt::Key_Plus;
    case 0xffad: return Qt::Key_Minus;
    case 0xffaa: return Qt::Key_Asterisk;
    case 0xffaf: return Qt::Key_Slash;
    case 0xff8d:  // KP_Enter
      return Qt::Key_Enter;
    default: break;
  }
  // KP_Home ... KP_Delete in keysym order: the digits they share a key with.
  static constexpr int kUnderNavigation[] = {Qt::Key_7, Qt::Key_4, Qt::Key_8,     Qt::Key_6,
                                             Qt::Key_2, Qt::Key_9, Qt::Key_3,     Qt::Key_1,
                                             Qt::Key_5, Qt::Key_0, Qt::Key_Period};
  if (numLock && keysym >= 0xff95 && keysym <= 0xff9f) return kUnderNavigation[keysym - 0xff95];
  return 0;
}

}  // namespace

namespace {

// Whether a key-down gives a key's shortcut from the key table: a named key
// ("Esc", "F9", "Del", "Enter", "Ctrl+Z") as QKeySequence writes it, the
// named ones without a modifier whatever is held; or a character typed
// ("@", "%", "+"), letters ("r", "p") only without Ctrl, Alt or Meta.
// Digits and the point are not read here: they depend on the layout.
bool GivesShortcut(const QKeyCombination& shortcut, bool character, const KeyPress& press) {
  int key = press.key;
  if (key == Qt::Key_Return) key = Qt::Key_Enter;  // the main keyboard's, and the pad's
  if (key != shortcut.key()) return false;
  const auto held = press.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (shortcut.keyboardModifiers() != Qt::NoModifier) return held == shortcut.keyboardModifiers();
  const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
  return !(character && letter && held);
}

struct Shortcut {
  QKeyCombination combination;
  bool character;
  Operation operation;
};

// The table's shortcuts, and a key's one-character caption typed (the "="
// key, whose shortcut is Enter), read once.
const std::vector<Shortcut>& Shortcuts() {
  static const std::vector<Shortcut> shortcuts = [] {
    std::vector<Shortcut> list;
    const auto add = [&list](std::string_view text, Operation operation) {
      if (text.empty() || text == "." || (text.size() == 1 && text[0] >= '0' && text[0] <= '9')) {
        return;
      }
      const QKeySequence sequence = QKeySequence::fromString(
          QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())),
          QKeySequence::PortableText);
      if (sequence.count() == 1) list.push_back({sequence[0], text.size() == 1, operation});
    };
    for (const Key& key : AllKeys()) {
      add(key.shortcut, key.operation);
      const bool symbol =
          key.caption.size() == 1 && !std::isalnum(static_cast<unsigned char>(key.caption[0]));
      if (symbol && key.caption != key.shortcut) add(key.caption, key.operation);
    }
    return list;
  }();
  return shortcuts;
}

}  // namespace

Operation OperationForKey(const KeyPress& press) {
  if (press.modifiers & Qt::KeypadModifier) return PadButton(press.key);
  for (const Shortcut& shortcut : Shortcuts()) {
    if (GivesShortcut(shortcut.combination, shortcut.character, press)) return shortcut.operation;
  }
  // Either mark is the point: the display writes the locale's, and a
  // keyboard may have only the other at hand (a US keyboard under French).
  // Taking "." for grouping dropped it: "12.5" became 125.
  if (press.key == Qt::Key_Period || press.key == Qt::Key_Comma) return &C::ButtonDecimalClick;
  if (press.digitRow >= 0 && press.digitRow <= 9) return kDigits[press.digitRow];
  return nullptr;
}

ZoomKey ZoomForKey(const KeyPress& press) {
  const auto held = press.modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (held != Qt::ControlModifier) return ZoomKey::kNone;
  const bool pad = (press.modifiers & Qt::KeypadModifier) != 0;
  if (press.key == Qt::Key_Plus || (press.key == Qt::Key_Equal && !pad)) return ZoomKey::kIn;
  if (press.key == Qt::Key_Minus) return ZoomKey::kOut;
  if (pad ? press.key == Qt::Key_0 : press.digitRow == 0) return ZoomKey::kReset;
  return ZoomKey::kNone;
}

int DigitRowOfScanCode(quint32 scanCode) {
  // evdev KEY_1 ... KEY_9 are 2 ... 10 and KEY_0 is 11; X adds 8.
  if (scanCode >= 10 && scanCode <= 18) return static_cast<int>(scanCode) - 9;
  if (scanCode == 19) return 0;
  return -1;
}

int DigitRowOfVirtualKey(quint32 virtualKey) {
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<int>(virtualKey - '0');
  return -1;
}

KeyPress KeyPressOf(const QKeyEvent& event) {
  KeyPress press{event.key(), event.modifiers(), -1};
#ifdef Q_OS_WIN
  press.digitRow = DigitRowOfVirtualKey(event.nativeVirtualKey());
#else
  // Qt's Wayland plugin (6.4) sets no KeypadModifier: the pad's 5 came as a
  // plain "5" from a key outside the digit row and clicked nothing. Some
  // compositors' keymaps give the navigation keysyms with Num Lock on. The
  // keysym and the native Num Lock state say what the key is, on X11 too.
  constexpr quint32 kNumLockMask = 0x10;  // Mod2, where X and xkbcommon put Num Lock
  const bool numLock =
      (event.nativeModifiers() & kNumLockMask) != 0 && !(event.modifiers() & Qt::ShiftModifier);
  if (const int pad = PadKeyOfKeysym(event.nativeVirtualKey(), numLock)) {
    press.key = pad;
    press.modifiers |= Qt::KeypadModifier;
    return press;
  }
  if (event.nativeScanCode() != 0) {
    press.digitRow = DigitRowOfScanCode(event.nativeScanCode());
  } else {
    press.digitRow = DigitRowOfUsCharacter(event.key());
  }
#endif
  return press;
}

}  // namespace tobrin
