#include "core/calculator.h"

#include "core/faults.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "core/tape_line.h"

namespace tobrin {

namespace {

// How much of an entry Backspace keeps: all but its last character, and
// then less while the end would not read as the number shown (a trailing
// "E", "E-" or a lone sign). "INF" and "NAN" go whole.
std::size_t BackspacedLength(std::string_view entry) {
  if (entry.empty()) return 0;
  std::size_t n = entry.size() - 1;
  if (entry.ends_with("INF") || entry.ends_with("NAN")) n = entry.size() - 3;
  for (;;) {
    const std::string_view kept = entry.substr(0, n);
    if (kept.ends_with('E') || kept.ends_with('e')) {
      n -= 1;
    } else if (kept.ends_with("E-") || kept.ends_with("E+") || kept.ends_with("e-") ||
               kept.ends_with("e+")) {
      n -= 2;
    } else if (kept == "-" || kept == "+") {
      n = 0;
    } else {
      return n;
    }
  }
}

bool HasPoint(std::string_view entry, char separator) {
  return entry.find_first_of(std::string{'.', separator}) != std::string_view::npos;
}

// "INF", "-INF" (and "NAN", which no key writes): not an entry that a digit
// or a point could extend into a number.
bool IsNotFinite(std::string_view display) {
  if (display.starts_with('-')) display.remove_prefix(1);
  return display == "INF" || display == "NAN";
}

// Whether a point typed now would be read where it is shown: not into an
// entry that has one, nor after an exponent ("1E-50." reads as 1E-50), nor
// after an infinity.
bool TakesPoint(std::string_view display, char separator) {
  return !HasPoint(display, separator) && display.find_first_of("Ee") == std::string_view::npos &&
         !IsNotFinite(display);
}

}  // namespace

void Calculator::SetSeparator(char separator) {
  const char old = separator_;
  separator_ = separator;
  if (old == separator) return;
  std::string display = host_.DisplayText();
  const std::size_t mark = display.find(old);
  if (mark == std::string::npos) return;
  display[mark] = separator;
  host_.SetDisplayText(display);
}

void Calculator::StartEntryIfDone() {
  // A shown infinity is not extended: "INF5" would read as INF. Asked of
  // the host without a copy, so a long entry costs a digit no more.
  const auto notFinite = [this] {
    for (std::string_view text : {"INF", "-INF", "NAN", "-NAN"}) {
      if (host_.DisplayTextIs(text)) return true;
    }
    return false;
  };
  if (ResultShown || notFinite()) {
    host_.SetDisplayText("");
    ResultShown = false;
  }
  EntryChanged();
}

void Calculator::EntryChanged() {
  if (!EqualsFaulted) return;
  OperandCaptured = false;
  EqualsFaulted = false;
}

void Calculator::Digit(char digit) {
  StartEntryIfDone();
  // A lone "0" is replaced, never extended: "0", "0", "7" shows "7".
  if (host_.DisplayTextIs("0")) {
    host_.SetDisplayText(std::string_view(&digit, 1));
  } else {
    host_.AppendDisplayText(std::string_view(&digit, 1));
  }
  OperationKeyLast = false;
}

void Calculator::Button0Click() {
  StartEntryIfDone();
  if (!host_.DisplayTextIs("0")) host_.AppendDisplayText("0");
  OperationKeyLast = false;
}

void Calculator::ButtonDecimalClick() {
  // "1.234," under ",": the "." grouped thousands, and this is the point,
  // which groups nothing. "1.23," is neither: the typed "." is the point,
  // and a second one would be lost unseen.
  if (!UngroupIfThreeDigitsFollow() && !groupedPoint_.empty() && !ResultShown) {
    markRefused_ = true;
    groupedPoint_.clear();
    return;
  }
  groupedPoint_.clear();
  // The point the user sees is the one "=" reads: after a result it starts
  // "0." rather than turn "48" into "48." and have the next digit drop it.
  if (ResultShown) {
    host_.SetDisplayText(std::string{'0', separator_});
    ResultShown = false;
  } else if (TakesPoint(host_.DisplayText(), separator_)) {
    host_.AppendDisplayText(std::string_view(&separator_, 1));
  }
  OperandCaptured = false;
  OperationKeyLast = false;
}

void Calculator::BeginKey(void (Calculator::*key)()) {
  if (key != &Calculator::UndoClear) beforeClear_.reset();
  markRefused_ = false;
  using C = Calculator;
  for (auto kept :
       {&C::Button0Click, &C::Button1Click, &C::Button2Click, &C::Button3Click, &C::Button4Click,
        &C::Button5Click, &C::Button6Click, &C::Button7Click, &C::Button8Click, &C::Button9Click,
        &C::ButtonDecimalClick, &C::ButtonOtherMarkClick}) {
    if (key == kept) return;
  }
  groupedPoint_.clear();
}

bool Calculator::UngroupIfThreeDigitsFollow() {
  if (groupedPoint_.empty() || !groupable_ || ResultShown) return false;
  const std::string display = host_.DisplayText();
  if (display.size() != groupedPoint_.size() + 3 || !display.starts_with(groupedPoint_)) {
    return false;
  }
  for (std::size_t i = groupedPoint_.size(); i < display.size(); ++i) {
    if (display[i] < '0' || display[i] > '9') return false;
  }
  // The mark grouped thousands: the entry reads as it is without it.
  std::string ungrouped = display;
  ungrouped.erase(groupedPoint_.size() - 1, 1);
  host_.SetDisplayText(ungrouped);
  groupedPoint_.clear();
  return true;
}

void Calculator::ButtonOtherMarkClick() {
  UngroupIfThreeDigitsFollow();
  if (!ResultShown && !TakesPoint(host_.DisplayText(), separator_)) {
    // The entry has its point already, and this mark groups nothing.
    markRefused_ = true;
    groupedPoint_.clear();
    return;
  }
  // A group needs digits before it, and no amount starts with a 0: ".234,",
  // "0.234," and "0,234" after a result (which the point starts) group
  // nothing; their point is still the one typed as the other mark.
  const std::string before = host_.DisplayText();
  const std::size_t first = before.find_first_of("0123456789");
  groupable_ = !ResultShown && first != std::string::npos && before[first] != '0';
  groupedPoint_.clear();  // this mark is the point now, not the end of a group
  ButtonDecimalClick();
  groupedPoint_ = host_.DisplayText();
}

void Calculator::Operation(std::int32_t code) {
  // A second operation key in a row is a correction of the first: the
  // display it would read was emptied by the first.
  if (!OperationKeyLast) {
    Accumulator = ParseNumber(host_.DisplayText(), separator_);
    host_.SetDisplayText("");
    OperandCaptured = false;
    EqualsFaulted = false;
  }
  PendingOp = code;
  OperationKeyLast = true;
}

void Calculator::ButtonEqualsClick() {
  if (!OperandCaptured) {
    Operand = ParseNumber(host_.DisplayText(), separator_);
    OperandCaptured = true;
  }
  const Extended a = Accumulator;
  char symbol = '+';
  // Left set if the arithmetic below faults.
  EqualsFaulted = true;
  switch (PendingOp) {
    case kAdd: Accumulator = fpu::Add(a, Operand); break;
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
  const NumberText result = FormatNumber(Accumulator, separator_);
  host_.SetDisplayText(result);
  const NumberText left = FormatNumber(a, separator_);
  const NumberText right = FormatNumber(Operand, separator_);
  host_.AppendTapeLine(TapeLine{left, std::string_view(&symbol, 1), right, result}.Text());
  host_.RequestTapeScroll();
  ResultShown = true;
  EqualsFaulted = false;
  OperationKeyLast = false;
}

void Calculator::ButtonCClick() {
  // PendingOp and ResultShown survive: "2 + 3 = c 4 =" writes "0+4=4".
  beforeClear_ =
      Cleared{host_.DisplayText(), Accumulator, Operand, OperandCaptured, OperationKeyLast};
  host_.ClearTape();
  host_.SetDisplayText("");
  Accumulator = 0;
  Operand = 0;
  OperandCaptured = false;
  OperationKeyLast = false;
}

void Calculator::UndoClear() {
  if (!beforeClear_) return;
  host_.RestoreTape();
  host_.SetDisplayText(beforeClear_->display);
  Accumulator = beforeClear_->accumulator;
  Operand = beforeClear_->operand;
  OperandCaptured = beforeClear_->operandCaptured;
  OperationKeyLast = beforeClear_->operationKeyLast;
  beforeClear_.reset();
  host_.RequestTapeScroll();
}

void Calculator::ButtonCEClick() {
  host_.SetDisplayText("");
  OperationKeyLast = false;
}

void Calculator::Backspace() {
  OperationKeyLast = false;
  if (ResultShown) return;
  const std::string entry = host_.DisplayText();
  const std::size_t kept = BackspacedLength(entry);
  if (kept == entry.size()) return;
  EntryChanged();
  host_.SetDisplayText(std::string_view(entry).substr(0, kept));
}

}  // namespace tobrin
