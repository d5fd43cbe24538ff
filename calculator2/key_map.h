#pragma once

#include <QKeyEvent>

#include <optional>
#include <string_view>

namespace tobrin {

// The keyboard is defined by physical keys and Shift, in the terms of
// Windows virtual-key codes: Shift+8 is "*", Shift+5 is still 5.
struct PhysicalKey {
  int virtualKey;
  bool shift;
};

// The caption of the button that a key-down clicks, or "" for none.
std::string_view ButtonForKey(PhysicalKey key);

// Which physical key (US layout) a Qt key event came from. Qt reports the
// character, so "*" with Shift becomes the 8 key with Shift, and the keypad
// modifier tells the numeric pad's keys from the main keyboard's. On Windows
// the event's own virtual key is used.
std::optional<PhysicalKey> PhysicalKeyOf(const QKeyEvent& event);
std::optional<PhysicalKey> PhysicalKeyFromQt(int key, Qt::KeyboardModifiers modifiers);

}  // namespace tobrin
