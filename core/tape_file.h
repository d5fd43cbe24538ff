#pragma once

#include <ostream>
#include <string_view>

#include "core/tape.h"
#include "core/tape_line.h"

namespace tobrin {

// The tape as a file the user keeps: its lines as shown, one a line, "\n"
// after each (UTF-8, which the tape's ASCII is).
void WriteTapeText(const Tape& tape, std::ostream& out);

// The tape as CSV for a spreadsheet: one row a line, its four terms as
// fields (TapeLine), rows ended by "\r\n". `fieldSeparator` is ";" where numbers are
// written with a "," (as spreadsheets there expect), else ",". No field
// needs quoting: numbers, "+-*/", and a field separator that no number
// holds.
//   "7+5=12" -> "7,+,5,12\r\n";  under ",": "1,5+1=2,5" -> "1,5;+;1;2,5\r\n"
void WriteTapeCsv(const Tape& tape, char fieldSeparator, std::ostream& out);

}  // namespace tobrin
