// The key map as a pure function: a key-down as X (and Wayland) report it,
// in, the button it presses out. No window is needed to ask it.

#include "calculator2/key_map.h"

#include <gtest/gtest.h>

#include <QInputDevice>

#include <string>

namespace tobrin {
namespace {

// The key map on real layouts, as X (and Wayland) report a key: its X
// keycode and what the layout types with the modifiers held. The locale
// plays no part: "." and "," are both the point key, which writes the
// locale's separator. Keycodes: 9 Escape, 10-19 the digit row "1"-"0",
// 20-21 the two keys after it, 35 the key left of Enter's top, 48 the last
// letter key of the middle row, 51 the key below Enter's top, 58-61 the
// last four keys left of right Shift, 84 the pad's 5, 91 the pad's decimal
// key.
TEST(KeyMap, Layouts) {
  constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier,
                                  kCtrl = Qt::ControlModifier, kAlt = Qt::AltModifier,
                                  kAltGr = Qt::GroupSwitchModifier, kPad = Qt::KeypadModifier;
  const struct {
    const char* name;
    int scanCode;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* button;  // the caption of the key pressed; "" for none
    // clang-format off
  } rows[] = {
      {"us 1", 10, Qt::Key_1, kNone, "1"},
      {"us Shift+5 %", 14, Qt::Key_Percent, kShift, "%"},
      {"us Ctrl+5", 14, Qt::Key_5, kCtrl, "5"},
      {"us Shift+8 *", 17, Qt::Key_Asterisk, kShift, "*"},
      {"us Shift+9 (", 18, Qt::Key_ParenLeft, kShift, "9"},
      {"us -", 20, Qt::Key_Minus, kNone, "-"},
      {"us Shift+- _", 20, Qt::Key_Underscore, kShift, ""},
      {"us =", 21, Qt::Key_Equal, kNone, "="},
      {"us Shift+= +", 21, Qt::Key_Plus, kShift, "+"},
      {"us .", 60, Qt::Key_Period, kNone, "."},
      {"us ,", 59, Qt::Key_Comma, kNone, "."},
      {"us /", 61, Qt::Key_Slash, kNone, "/"},
      // AZERTY types symbols on the digit row and digits with Shift.
      {"fr 1 key &", 10, Qt::Key_Ampersand, kNone, "1"},
      {"fr 5 key (", 14, Qt::Key_ParenLeft, kNone, "5"},
      {"fr 8 key _", 17, Qt::Key_Underscore, kNone, "8"},
      {"fr 0 key a-grave", 19, Qt::Key_Agrave, kNone, "0"},
      {"fr Shift+1 key 1", 10, Qt::Key_1, kShift, "1"},
      {"fr 6 key -", 15, Qt::Key_Minus, kNone, "-"},
      {"fr Shift+6 key 6", 15, Qt::Key_6, kShift, "6"},
      // "@" is the square root wherever the layout puts it (it entered 0).
      {"fr AltGr+0 key @", 19, Qt::Key_At, kAltGr, "sqt"},
      {"us Shift+2 @", 11, Qt::Key_At, kShift, "sqt"},
      {"gb Shift+' @", 48, Qt::Key_At, kShift, "sqt"},
      {"fr =", 21, Qt::Key_Equal, kNone, "="},
      {"fr Shift+= +", 21, Qt::Key_Plus, kShift, "+"},
      {"fr *", 51, Qt::Key_Asterisk, kNone, "*"},
      {"fr !", 61, Qt::Key_Exclam, kNone, ""},
      {"fr Shift+! section", 61, Qt::Key_section, kShift, ""},
      {"fr Shift+: /", 60, Qt::Key_Slash, kShift, "/"},
      {"fr Shift+u-grave %", 48, Qt::Key_Percent, kShift, "%"},
      {"fr ,", 58, Qt::Key_Comma, kNone, "."},
      {"fr Shift+; .", 59, Qt::Key_Period, kShift, "."},
            {"de Shift+8 (", 17, Qt::Key_ParenLeft, kShift, "8"},
      {"de Shift+9 )", 18, Qt::Key_ParenRight, kShift, "9"},
      {"de Shift+0 =", 19, Qt::Key_Equal, kShift, "="},
      {"de Shift+7 /", 16, Qt::Key_Slash, kShift, "/"},
      {"de Shift+5 %", 14, Qt::Key_Percent, kShift, "%"},
      {"de ,", 59, Qt::Key_Comma, kNone, "."},
      {"de .", 60, Qt::Key_Period, kNone, "."},
      {"de AltGr+7 {", 16, Qt::Key_BraceLeft, kAltGr, "7"},
      {"de +", 35, Qt::Key_Plus, kNone, "+"},
      {"de Shift++ *", 35, Qt::Key_Asterisk, kShift, "*"},
      {"de -", 61, Qt::Key_Minus, kNone, "-"},
      {"de Shift+- _", 61, Qt::Key_Underscore, kShift, ""},
      {"de sharp s", 20, Qt::Key_ssharp, kNone, ""},
      {"gb Shift+2 \"", 11, Qt::Key_QuoteDbl, kShift, "2"},
      {"gb Shift+3 pound", 12, Qt::Key_sterling, kShift, "3"},
      {"gb Shift+8 *", 17, Qt::Key_Asterisk, kShift, "*"},
      {"gb #", 51, Qt::Key_NumberSign, kNone, ""},
      {"gb /", 61, Qt::Key_Slash, kNone, "/"},
      {"gb Shift+5 %", 14, Qt::Key_Percent, kShift, "%"},
      {"gb .", 60, Qt::Key_Period, kNone, "."},
      {"gb ,", 59, Qt::Key_Comma, kNone, "."},
      {"pad 5", 84, Qt::Key_5, kPad, "5"},
      {"pad .", 91, Qt::Key_Period, kPad, "."},
      {"pad , (comma layouts)", 91, Qt::Key_Comma, kPad, "."},
      {"pad 5, Num Lock off", 84, Qt::Key_Clear, kPad, ""},
      // Backspace takes the entry's last character (it was "ce").
      {"Backspace", 22, Qt::Key_Backspace, kNone, "back"},
      {"Shift+Backspace", 22, Qt::Key_Backspace, kShift, "back"},
      {"F9", 75, Qt::Key_F9, kNone, "+/-"},
      {"r", 27, Qt::Key_R, kNone, "inv"},
      {"Shift+r", 27, Qt::Key_R, kShift, "inv"},
      {"Ctrl+r", 27, Qt::Key_R, kCtrl, ""},
      {"p", 33, Qt::Key_P, kNone, "pi"},
      {"Alt+p", 33, Qt::Key_P, kAlt, ""},
      {"letter e", 26, Qt::Key_E, kNone, ""},
      {"Delete", 119, Qt::Key_Delete, kNone, "ce"},
      {"pad Delete, Num Lock off", 91, Qt::Key_Delete, kPad, "ce"},
      {"Escape", 9, Qt::Key_Escape, kNone, "c"},
      {"Return", 36, Qt::Key_Return, kNone, "="},
      // A shortcut with Ctrl needs it, and one without takes none held.
      {"Ctrl+z", 52, Qt::Key_Z, kCtrl, "undo"},
      {"z", 52, Qt::Key_Z, kNone, ""},
      {"Alt+z", 52, Qt::Key_Z, kAlt, ""},
      // A made-up event has no keycode: the US digit row places it.
      {"no keycode, %", 0, Qt::Key_Percent, kShift, "%"},
      {"no keycode, Shift+1 !", 0, Qt::Key_Exclam, kShift, "1"},
      {"no keycode, a-grave", 0, Qt::Key_Agrave, kNone, ""},
      // Windows names the digit row's keys by virtual-key codes "0" to "9".
  };
  // clang-format on
  // A device of the test's own: without an application the default one
  // would be made and never freed.
  const QInputDevice keyboard;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, quint32(row.scanCode), 0, 0,
                          QString(), false, 1, &keyboard);
    const Key* pressed = KeyOf(OperationForKey(KeyPressOf(event)));
    EXPECT_EQ(pressed ? std::string(pressed->caption) : std::string(), row.button);
  }
}

// The pad as mutter reports it to Qt 6.4's Wayland plugin: no
// KeypadModifier, the keysym in the native virtual key, Num Lock as Mod2
// (0x10) in the native modifiers. Also the keymaps that give the navigation
// keysyms with Num Lock on.
TEST(KeyMap, PadKnownByItsKeysym) {
  constexpr quint32 kNumLock = 0x10;
  const struct {
    const char* name;
    int scanCode;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 keysym;
    quint32 nativeModifiers;
    const char* button;
    // clang-format off
  } rows[] = {
      {"5", 84, Qt::Key_5, Qt::NoModifier, 0xffb5, kNumLock, "5"},
      {"0", 90, Qt::Key_0, Qt::NoModifier, 0xffb0, kNumLock, "0"},
      {"decimal", 91, Qt::Key_Period, Qt::NoModifier, 0xffae, kNumLock, "."},
      {"separator (a \",\" layout)", 91, Qt::Key_Comma, Qt::NoModifier, 0xffac, kNumLock, "."},
      {"*", 63, Qt::Key_Asterisk, Qt::NoModifier, 0xffaa, kNumLock, "*"},
      {"Enter", 104, Qt::Key_Enter, Qt::NoModifier, 0xff8d, kNumLock, "="},
      {"End, Num Lock on", 87, Qt::Key_End, Qt::NoModifier, 0xff9c, kNumLock, "1"},
      {"Begin, Num Lock on", 84, Qt::Key_Clear, Qt::NoModifier, 0xff9d, kNumLock, "5"},
      {"Insert, Num Lock on", 90, Qt::Key_Insert, Qt::NoModifier, 0xff9e, kNumLock, "0"},
      {"Delete, Num Lock on", 91, Qt::Key_Delete, Qt::NoModifier, 0xff9f, kNumLock, "."},
      {"End, Num Lock off", 87, Qt::Key_End, Qt::NoModifier, 0xff9c, 0, ""},
      {"Begin, Num Lock off", 84, Qt::Key_Clear, Qt::NoModifier, 0xff9d, 0, ""},
      {"Delete, Num Lock off", 91, Qt::Key_Delete, Qt::NoModifier, 0xff9f, 0, "ce"},
      {"Shift+End against Num Lock", 87, Qt::Key_End, Qt::ShiftModifier, 0xff9c, kNumLock, ""},
      // The main keyboard is untouched: its keysyms are not the pad's.
      {"digit row 5", 14, Qt::Key_5, Qt::NoModifier, '5', kNumLock, "5"},
      {"End", 115, Qt::Key_End, Qt::NoModifier, 0xff57, kNumLock, ""},
  };
  // clang-format on
  const QInputDevice keyboard;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, quint32(row.scanCode),
                          row.keysym, row.nativeModifiers, QString(), false, 1, &keyboard);
    const Key* pressed = KeyOf(OperationForKey(KeyPressOf(event)));
    EXPECT_EQ(pressed ? std::string(pressed->caption) : std::string(), row.button);
  }
}

// The zoom keys, on the layouts' own "+", "-" and the digit row's 0.
TEST(KeyMap, ZoomKeys) {
  constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier,
                                  kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier,
                                  kPad = Qt::ControlModifier | Qt::KeypadModifier;
  const struct {
    const char* name;
    KeyPress press;
    ZoomKey zoom;
    // clang-format off
  } rows[] = {
      {"us Ctrl+=", {Qt::Key_Equal, kCtrl, -1}, ZoomKey::kIn},
      {"us Ctrl+Shift+= (+)", {Qt::Key_Plus, kCtrlShift, -1}, ZoomKey::kIn},
      {"de Ctrl++", {Qt::Key_Plus, kCtrl, -1}, ZoomKey::kIn},
      {"pad Ctrl++", {Qt::Key_Plus, kPad, -1}, ZoomKey::kIn},
      {"Ctrl+-", {Qt::Key_Minus, kCtrl, -1}, ZoomKey::kOut},
      {"pad Ctrl+-", {Qt::Key_Minus, kPad, -1}, ZoomKey::kOut},
      {"us Ctrl+0", {Qt::Key_0, kCtrl, 0}, ZoomKey::kReset},
      {"fr Ctrl+0 key (a-grave)", {Qt::Key_Agrave, kCtrl, 0}, ZoomKey::kReset},
      {"pad Ctrl+0", {Qt::Key_0, kPad, -1}, ZoomKey::kReset},
      {"+ alone", {Qt::Key_Plus, Qt::NoModifier, -1}, ZoomKey::kNone},
      {"Ctrl+5", {Qt::Key_5, kCtrl, 5}, ZoomKey::kNone},
      {"Ctrl+Alt+-", {Qt::Key_Minus, kCtrl | Qt::AltModifier, -1}, ZoomKey::kNone},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ZoomForKey(row.press), row.zoom);
  }
}

// Windows names the digit row's keys by virtual-key codes "0" to "9".
TEST(KeyMap, WindowsVirtualKeys) {
  EXPECT_EQ(DigitRowOfVirtualKey('0'), 0);
  EXPECT_EQ(DigitRowOfVirtualKey('7'), 7);
  EXPECT_EQ(DigitRowOfVirtualKey(0x67), -1);  // the pad's 7
  EXPECT_EQ(DigitRowOfVirtualKey(0xBB), -1);  // the "=" key
}

}  // namespace
}  // namespace tobrin
