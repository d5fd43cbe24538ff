#pragma once

#include <QString>

#include <string_view>

#include "core/keys.h"

namespace tobrin {

// What a screen reader says for a key: its spoken name in the user's
// language; a digit's is the digit.
QString SpokenName(const Key& key);

// A key as the user presses it, in the user's language: a character as
// typed, a named key as Qt names it there ("Échap" for Esc in French).
QString ShortcutText(std::string_view shortcut);

}  // namespace tobrin
