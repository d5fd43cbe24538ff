#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tobrin {

// What went wrong in a key that faulted. Faults travel as these kinds from
// the engine to its callers; only the edge turns one into words: the window
// through its translations, tobrin-keys in the English of FaultText.
enum class Fault {
  kOverflow,  // beyond the Extended range, or a text that reads beyond it
  kInvalidOperation,  // infinity against zero or infinity; the root of a negative number
  kDivisionByZero,  // "=" and "inv" with a zero divisor, tested before dividing
};

// A fault's message in English, as the exceptions carry it: "Floating point
// overflow".
const char* FaultMessage(Fault kind);

// The sentence a fault's box shows, its full stop included, so that a
// translation owns its punctuation (context "tobrin::Faults"):
// "Floating point overflow.". The message with FaultText's full stop.
const char* FaultSentence(Fault kind);

// The fault family the calculator raises, one class a kind: EOverflow,
// EInvalidOp and EZeroDivide. Underflow is gradual and silent, and raises
// nothing.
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
  explicit EMathError(Fault kind) : EExternal(FaultMessage(kind)), kind_(kind) {}
  Fault kind() const { return kind_; }

 private:
  Fault kind_;
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError(Fault::kOverflow) {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError(Fault::kInvalidOperation) {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError(Fault::kDivisionByZero) {}
};

// The text a message box shows for a message: the message, and a full stop
// unless it is empty or already ends in punctuation at or below '.'.
// "Floating point overflow" -> "Floating point overflow."
std::string FaultText(const std::string& message);

// The English text of a fault's box, as tobrin-keys prints it:
// Fault::kOverflow -> "Floating point overflow."
std::string FaultText(Fault kind);

// What every caller does with a fault: the floating-point unit back to its
// start-up state, and the fault's kind.
Fault RecoverFrom(const EMathError& fault);

// Runs `action`; if it faults, recovers and returns the kind. What the
// action did before the faulting step stays done.
template <class Action>
std::optional<Fault> CatchFault(Action&& action) {
  try {
    action();
    return std::nullopt;
  } catch (const EMathError& fault) {
    return RecoverFrom(fault);
  }
}

}  // namespace tobrin
