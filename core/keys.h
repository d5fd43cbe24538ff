#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/calculator.h"
#include "core/faults.h"

namespace tobrin {

// One of the calculator's key operations (Calculator::Button7Click ...).
using Operation = void (Calculator::*)();

// A calculator key. This table is the one list of keys: the window builds
// its buttons from it (the window's own rows say only where each sits and
// its font), tobrin-keys and the fuzz seeds name keys by caption, both
// --help texts list it, and the tests loop over it. Adding a key is a row
// here, its operation, a cell in the window's layout and its spoken name's
// translations; then scripts/key_lists.py --write brings the README's, the
// manual pages' and the fuzz dictionary's lists up to date (a test fails
// until it has, or while docs/rules.md has no rule for the key).
struct Key {
  std::string_view caption;  // UTF-8, as on the button; tobrin-keys' name for it
  Operation operation;
  std::string_view spoken;  // what a screen reader says, in English
  std::string_view objectName;  // the button's; empty: a keyboard key with no button
  // The key that presses it: a character typed ("@", "r"), or a key as
  // Qt's QKeySequence writes it portably ("Esc", "F9"), which the window
  // says in the user's language. Empty: none.
  std::string_view shortcut;
  // A screen reader is told the display after the key: its result is not
  // what the user just typed. Not for a digit, the point or an operation
  // key, which are heard as the key itself, nor for "c", which says in its
  // own words what it cleared.
  bool resultSaid = true;
  bool HasButton() const { return !objectName.empty(); }
  // One of the ten digit keys, which lists name together as "0-9".
  bool IsDigit() const { return caption.size() == 1 && caption[0] >= '0' && caption[0] <= '9'; }
};

// Every calculator key, in the order of the on-screen buttons, then the keys
// that have none.
std::span<const Key> AllKeys();

// The key with this caption, or nullptr.
const Key* FindKey(std::string_view caption);
// The key that runs this operation, or nullptr.
const Key* KeyOf(Operation operation);

// Runs one key operation. If it faults, the FPU is set back to its start-up
// state and the result is the fault's kind; the calculator keeps the state
// the failed step left.
std::optional<Fault> Press(Calculator& calculator, Operation operation);

// The key that a decimal mark typed on the keyboard presses: the point key
// for the locale's own mark, the other mark's key ("mark") for the other,
// which may group thousands (Calculator::ButtonOtherMarkClick).
Operation MarkKey(char typed, char separator);

// Calculator::Paste, with its fault reported as Press reports one, and
// whether the text was refused as not one number (then nothing changed).
struct PasteResult {
  bool refused = false;
  std::optional<Fault> fault;
};
PasteResult PressPaste(Calculator& calculator, std::string_view text);

}  // namespace tobrin
