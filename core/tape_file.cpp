/*
 * Streams a tape line by line, as plain text or four-field CSV.
 */
#include "core/tape_file.h"

namespace tobrin {

void WriteTapeText(const Tape& tape, std::ostream& out) {
  for (std::size_t i = 0; i < tape.LineCount(); ++i) {
    // The last line ends in "\n" too, unlike in Tape::Text().
    out << tape.Line(i) << '\n';
  }
}

void WriteTapeCsv(const Tape& tape, char fieldSeparator, std::ostream& out) {
  for (std::size_t i = 0; i < tape.LineCount(); ++i) {
    const TapeLine terms = SplitTapeLine(tape.Line(i));
    // A text-mode stream on Windows would turn this line end into "\r\r\n".
    out << terms.left << fieldSeparator << terms.operation << fieldSeparator << terms.right
        << fieldSeparator << terms.result << "\r\n";
  }
}

}  // namespace tobrin
