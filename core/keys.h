#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/calculator.h"

namespace tobrin {

// A calculator key: its caption on the button and the operation it runs.
struct Key {
  std::string_view caption;
  void (Calculator::*operation)();
};

// Every calculator key, in the order of the on-screen buttons.
std::span<const Key> AllKeys();

// The key with this caption, or nullptr.
const Key* FindKey(std::string_view caption);

// Runs one key operation. If it faults, the FPU is set back to its start-up
// state and the result is the text for the fault box ("Floating point
// overflow."); the calculator keeps the state the failed step left.
std::optional<std::string> Press(Calculator& calculator,
                                 void (Calculator::*operation)());

// Calculator::Paste, with its fault reported as Press reports one.
std::optional<std::string> PressPaste(Calculator& calculator, std::string_view text);

}  // namespace tobrin
