#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tobrin {

// The fault family the calculator can raise: EOverflow, EInvalidOp (also the
// square root of a negative number) and EZeroDivide, which "=" and "inv"
// raise themselves on a zero divisor before dividing. Underflow is gradual
// and silent; EUnderflow exists so that a status word is always mapped.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EExternal : public Exception {
 public:
  using Exception::Exception;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EUnderflow : public EMathError {
 public:
  EUnderflow() : EMathError("Floating point underflow") {}
};

// The text a fault box shows: the message, and a full stop unless the
// message is empty or already ends in punctuation at or below '.'.
// "Floating point overflow" -> "Floating point overflow."
std::string FaultText(const std::string& message);

// What every caller does with a fault: the floating-point unit back to its
// start-up state, and the text for the box.
std::string RecoverFrom(const EMathError& fault);

// Runs `action`; if it faults, recovers and returns the text for the box.
// What the action did before the faulting step stays done.
template <class Action>
std::optional<std::string> CatchFault(Action&& action) {
  try {
    action();
    return std::nullopt;
  } catch (const EMathError& fault) {
    return RecoverFrom(fault);
  }
}

}  // namespace tobrin
