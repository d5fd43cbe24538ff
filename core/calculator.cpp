#include "core/calculator.h"

#include "core/faults.h"
#include "core/fpu.h"
#include "core/number_text.h"

namespace tobrin {

void Calculator::Digit(char digit) {
  if (ResultShown) {
    host_.SetDisplayText("");
    ResultShown = false;
  }
  // A lone "0" is replaced, never extended: "0", "0", "7" shows "7".
  if (host_.DisplayTextIs("0")) {
    host_.SetDisplayText(std::string_view(&digit, 1));
  } else {
    host_.AppendDisplayText(std::string_view(&digit, 1));
  }
}

void Calculator::Button0Click() {
  if (ResultShown) {
    host_.SetDisplayText("");
    ResultShown = false;
  }
  if (!host_.DisplayTextIs("0")) host_.AppendDisplayText("0");
}

void Calculator::ButtonDecimalClick() {
  // Appends to whatever is shown, a result included ("12" -> "12."), and
  // makes the next "=" read the display again.
  if (!PointEntered) host_.AppendDisplayText(".");
  OperandCaptured = false;
  PointEntered = true;
}

void Calculator::Operation(std::int32_t code) {
  Accumulator = ParseNumber(host_.DisplayText());
  host_.SetDisplayText("");
  PendingOp = code;
  OperandCaptured = false;
  PointEntered = false;
}

void Calculator::ButtonEqualsClick() {
  if (!OperandCaptured) {
    Operand = ParseNumber(host_.DisplayText());
    OperandCaptured = true;
  }
  const Extended a = Accumulator;
  char symbol = '+';
  switch (PendingOp) {
    case kAdd:
      Accumulator = fpu::Add(a, Operand);
      break;
    case kSubtract:
      Accumulator = fpu::Subtract(a, Operand);
      symbol = '-';
      break;
    case kMultiply:
      Accumulator = fpu::Multiply(a, Operand);
      symbol = '*';
      break;
    case kDivide:
      // Tested rather than left to the arithmetic: 0/0 would be reported as
      // an invalid operation, and the user divided by zero.
      if (Operand == 0) throw EZeroDivide();
      Accumulator = fpu::Divide(a, Operand);
      symbol = '/';
      break;
    default:
      // Nothing pending yet: add, so that the tape line "0+5=5" is true.
      Accumulator = fpu::Add(a, Operand);
      break;
  }
  const NumberText result = FormatNumber(Accumulator);
  host_.SetDisplayText(result);
  const NumberText left = FormatNumber(a);
  const NumberText right = FormatNumber(Operand);
  std::string line;
  line.reserve(left.size() + right.size() + result.size() + 2);
  line += left.view();
  line += symbol;
  line += right.view();
  line += '=';
  line += result.view();
  host_.AppendTapeLine(line);
  host_.RequestTapeScroll();
  ResultShown = true;
  PointEntered = false;
}

void Calculator::ButtonCClick() {
  // PendingOp and ResultShown survive: "2 + 3 = c 4 =" writes "0+4=4".
  host_.ClearTape();
  host_.SetDisplayText("");
  Accumulator = 0;
  Operand = 0;
  OperandCaptured = false;
  PointEntered = false;
}

void Calculator::ButtonCEClick() { host_.SetDisplayText(""); }

}  // namespace tobrin
