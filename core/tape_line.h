#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tobrin {

// A tape line, the one account of its grammar: "=" writes the first operand,
// the operation's symbol, the second operand, "=" and the result, each as
// shown (with the mark it was written with), with nothing between them.
// Everything that reads a line (the tape's rows and word moves, the CSV
// file, the fuzz check) reads it through TapeLine.
//   "7+5=12" -> {"7", "+", "5", "12"}
//   "-1E-20*-123456789=1,23456789E-12" -> {"-1E-20", "*", "-123456789", "1,23456789E-12"}
//   "3--2=5" -> {"3", "-", "-2", "5"}
struct TapeLine {
  std::string_view left, operation, right, result;

  // The line's text, as "=" writes it.
  std::string Text() const;
  // Where each of its five terms starts in Text(): left, the operation,
  // right, "=", the result.
  std::size_t OperationAt() const { return left.size(); }
  std::size_t RightAt() const { return OperationAt() + operation.size(); }
  std::size_t EqualsAt() const { return RightAt() + right.size(); }
  std::size_t ResultAt() const { return EqualsAt() + 1; }
  bool Valid() const { return !left.empty(); }
};

// The terms of a line as TapeLine::Text writes it, each number found whole
// with its sign and exponent (NumberAt, the rule of the tape's double-click);
// all empty for any other text.
TapeLine SplitTapeLine(std::string_view line);

}  // namespace tobrin
