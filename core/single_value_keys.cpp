// The keys that act on the displayed number alone. Their result stays an open
// entry: they leave the accumulator, the operand, the pending operation, the
// flags and the tape as they are.

#include "core/calculator.h"
#include "core/fpu.h"
#include "core/number_text.h"

#include <cmath>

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
  Extended v = ParseNumber(host_.DisplayText());
  if (!(v >= 0)) {
    // The root of a negative number is taken of its shown absolute value,
    // i.e. after rounding to 15 digits, never as an invalid operation.
    ButtonPlusMinusClick();
    v = ParseNumber(host_.DisplayText());
  }
  host_.SetDisplayText(FormatNumber(SquareRoot(v)));
}

void Calculator::ButtonPercentClick() {
  host_.SetDisplayText(FormatNumber(ParseNumber(host_.DisplayText()) * kPercent));
}

void Calculator::ButtonINVClick() {
  const Extended v = ParseNumber(host_.DisplayText());
  // 1 / v overflows for subnormal v ("1E-4940").
  host_.SetDisplayText(FormatNumber(v != 0 ? fpu::Divide(1, v) : v));
}

void Calculator::ButtonPIClick() { host_.SetDisplayText("3.14159265358979"); }

void Calculator::ButtonEClick() { host_.SetDisplayText("2.71828182845905"); }

}  // namespace tobrin
