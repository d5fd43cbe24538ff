#pragma once

#include <ostream>
#include <string_view>

#include "core/tape.h"

namespace tobrin {

// A tape line's terms, as "=" wrote them: the first operand, the
// operation's symbol, the second operand and the result, each as shown
// (with the mark it was written with). All empty for a text that is not a
// tape line.
//   "7+5=12" -> {"7", "+", "5", "12"}
//   "-1E-20*-123456789=1,23456789E-12" -> {"-1E-20", "*", "-123456789", "1,23456789E-12"}
//   "3--2=5" -> {"3", "-", "-2", "5"}
struct TapeTerms {
  std::string_view left, operation, right, result;
};
TapeTerms SplitTapeLine(std::string_view line);

// The tape as a file the user keeps: its lines as shown, one a line, "\n"
// after each (UTF-8, which the tape's ASCII is).
void WriteTapeText(const Tape& tape, std::ostream& out);

// The tape as CSV for a spreadsheet: one row a line, its four terms as
// fields, rows ended by "\r\n". `fieldSeparator` is ";" where numbers are
// written with a "," (as spreadsheets there expect), else ",". No field
// needs quoting: numbers, "+-*/", and a field separator that no number
// holds.
//   "7+5=12" -> "7,+,5,12\r\n";  under ",": "1,5+1=2,5" -> "1,5;+;1;2,5\r\n"
void WriteTapeCsv(const Tape& tape, char fieldSeparator, std::ostream& out);

}  // namespace tobrin
