// The keys that act on the displayed number alone. Their result stays an open
// entry: they leave the accumulator, the operand, the pending operation, the
// flags and the tape as they are.

#include "core/calculator.h"
#include "core/faults.h"
#include "core/fpu.h"
#include "core/number_text.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace tobrin {

namespace {
// The extended value nearest to 0.01.
const Extended kPercent =
    TOBRIN_EXTENDED_CONSTANT(0x3FF8, 0xA3D70A3D70A3D70A, 0xA3D70A3D70A3D70Ap-70L);
}  // namespace

void Calculator::ButtonPlusMinusClick() {
  // Exact; zero becomes -0, which shows as "0".
  host_.SetDisplayText(FormatNumber(ParseNumber(host_.DisplayText()) * -1));
}

void Calculator::ButtonSQRTClick() {
  const Extended v = ParseNumber(host_.DisplayText());
  // -0 is not below zero: its root is -0, shown as "0".
  if (v < 0) throw EInvalidOp();
  host_.SetDisplayText(FormatNumber(SquareRoot(v)));
}

void Calculator::ButtonPercentClick() {
  host_.SetDisplayText(FormatNumber(ParseNumber(host_.DisplayText()) * kPercent));
}

void Calculator::ButtonINVClick() {
  const Extended v = ParseNumber(host_.DisplayText());
  // Zero of either sign, the empty display included.
  if (v == 0) throw EZeroDivide();
  // 1 / v overflows for subnormal v ("1E-4940").
  host_.SetDisplayText(FormatNumber(fpu::Divide(1, v)));
}

void Calculator::ButtonPIClick() { host_.SetDisplayText("3.14159265358979"); }

void Calculator::ButtonEClick() { host_.SetDisplayText("2.71828182845905"); }

void Calculator::Paste(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  if (!IsNumberText(text, DecimalSeparator())) return;
  const Extended v = ParseNumber(text);
  if (v == std::numeric_limits<Extended>::infinity() ||
      v == -std::numeric_limits<Extended>::infinity()) {
    throw EOverflow();
  }
  host_.SetDisplayText(FormatNumber(v));
}

}  // namespace tobrin
