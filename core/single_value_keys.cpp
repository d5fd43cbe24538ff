// The keys that act on the displayed number alone. Their result stays an open
// entry: they leave the accumulator, the operand, the pending operation, the
// flags and the tape as they are. Each is "another key" between two
// operation keys once it has succeeded, so each clears OperationKeyLast last.

#include "core/calculator.h"
#include "core/faults.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "core/pasted_number.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tobrin {

namespace {
// The extended value nearest to 0.01.
const Extended kPercent =
    TOBRIN_EXTENDED_CONSTANT(0x3FF8, 0xA3D70A3D70A3D70A, 0xA3D70A3D70A3D70Ap-70L);
}  // namespace

void Calculator::ButtonPlusMinusClick() {
  // Exact; zero becomes -0, which shows as "0".
  host_.SetDisplayText(FormatNumber(ParseNumber(host_.DisplayText(), separator_) * -1, separator_));
  OperationKeyLast = false;
}

void Calculator::ButtonSQRTClick() {
  const Extended v = ParseNumber(host_.DisplayText(), separator_);
  // -0 is not below zero: its root is -0, shown as "0".
  if (v < 0) throw EInvalidOp();
  host_.SetDisplayText(FormatNumber(SquareRoot(v), separator_));
  OperationKeyLast = false;
}

void Calculator::ButtonPercentClick() {
  host_.SetDisplayText(
      FormatNumber(ParseNumber(host_.DisplayText(), separator_) * kPercent, separator_));
  OperationKeyLast = false;
}

void Calculator::ButtonINVClick() {
  const Extended v = ParseNumber(host_.DisplayText(), separator_);
  // Zero of either sign, the empty display included.
  if (v == 0) throw EZeroDivide();
  // 1 / v overflows for subnormal v ("1E-4940").
  host_.SetDisplayText(FormatNumber(fpu::Divide(1, v), separator_));
  OperationKeyLast = false;
}

// The constants as the display would show them: rounded to the shown digits,
// with the display's separator for the point.
constexpr std::string_view kPi = "3.14159265358979";
constexpr std::string_view kE = "2.71828182845905";
static_assert(kPi.size() == kShownDigits + 1 && kE.size() == kShownDigits + 1);
static_assert(kPi[1] == '.' && kE[1] == '.');

namespace {
std::string WithSeparator(std::string_view constant, char separator) {
  std::string text(constant);
  text[1] = separator;
  return text;
}
}  // namespace

std::string Calculator::PiText(char separator) { return WithSeparator(kPi, separator); }
std::string Calculator::EText(char separator) { return WithSeparator(kE, separator); }

void Calculator::ButtonPIClick() {
  host_.SetDisplayText(PiText(separator_));
  OperationKeyLast = false;
}

void Calculator::ButtonEClick() {
  host_.SetDisplayText(EText(separator_));
  OperationKeyLast = false;
}

bool Calculator::Paste(std::string_view text) {
  const std::optional<std::string> number = ReadPastedNumber(text, separator_);
  if (!number) return false;
  const Extended v = ParseNumber(*number);  // the plain form: "." is its point
  if (v == std::numeric_limits<Extended>::infinity() ||
      v == -std::numeric_limits<Extended>::infinity()) {
    throw EOverflow();
  }
  host_.SetDisplayText(FormatNumber(v, separator_));
  // A pasted number is one the user means the next "=" to read, as a typed
  // point makes it: "5 + 3 =", paste 10, "=" is 8+10, not 8+3 again.
  OperandCaptured = false;
  EqualsFaulted = false;
  OperationKeyLast = false;
  return true;
}

}  // namespace tobrin
