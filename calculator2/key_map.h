#pragma once

#include <QKeyEvent>

#include "core/keys.h"

namespace tobrin {

// A key-down as the key map sees it. The main keyboard is read two ways: by
// the character the user's layout types, for the operators, "%" and the
// decimal separator, and by position for the rest of the digit row, so that
// every layout enters its digits whatever that row types (on AZERTY the "1"
// key types "&" unshifted).
struct KeyPress {
  int key;  // Qt::Key: what the layout typed with the modifiers held
  Qt::KeyboardModifiers modifiers;  // the pad, and Ctrl, Alt or Meta held with a letter
  int digitRow;  // 0-9: the top-row key of that digit; -1: any other key
};

// The operation of the button that a key-down clicks, or nullptr for none.
//   1. the numeric pad: its digits, "*", "+", "-", "/", "." (also ","),
//      Enter "=", and Delete (Num Lock off) "ce";
//   2. a key's shortcut in the key table (core/keys.cpp), which says which
//      key presses each button: Backspace removes the entry's last
//      character, Delete is "ce" (a typo must not cost the tape), Escape
//      "c", Enter "=", "@" "sqt", F9 "+/-"; "r" and "p" typed without Ctrl,
//      Alt or Meta are "inv" and "pi", as in other desktop calculators;
//   3. a key that types a button's one-symbol caption ("+", "-", "*", "/",
//      "=", "%") clicks that button;
//   4. a key that types "." or "," clicks the point key, whatever the
//      locale: the point key writes the locale's separator;
//   5. any other key of the top digit row enters its digit, whatever it types;
//   6. anything else clicks nothing.
// US: Shift+8 ("*") is "*", Shift+5 ("%") is "%", Shift+2 ("@") is "sqt",
// "_" does nothing.
// German: "+" is "+", Shift+"+" ("*") is "*", Shift+0 ("=") is "=",
// Shift+7 ("/") is "/".
Operation OperationForKey(const KeyPress& press);

// The zoom a key-down asks for: Ctrl with the key that types "+" or "=" (a
// US keyboard's "+" is Shift+"="), or the pad's "+", zooms in; Ctrl with
// "-" or the pad's "-" zooms out; Ctrl with the digit row's 0 (by position,
// as the digits are read: AZERTY's key types "a-grave") or the pad's 0
// goes back to the start size.
enum class ZoomKey { kNone, kIn, kOut, kReset };
ZoomKey ZoomForKey(const KeyPress& press);

// The digit of a top-row key from its native scan code: the X keycode under
// xcb, and the evdev code plus 8 under Wayland, which are the same numbers.
// -1 for any other key.
int DigitRowOfScanCode(quint32 scanCode);
// The same from a Windows virtual-key code, which names the digit row's keys
// "0" to "9" on every layout.
int DigitRowOfVirtualKey(quint32 virtualKey);

// The key press of a Qt key event. A key of the numeric pad is known by its
// keysym (X11 and Wayland), whatever Qt's plugin reported: a navigation
// keysym with Num Lock on is its digit. An event without a native code (one made
// by a program, or on a platform that has none) is placed by the US layout's
// digit row: "1" to "0" and "!" to ")".
KeyPress KeyPressOf(const QKeyEvent& event);

}  // namespace tobrin
