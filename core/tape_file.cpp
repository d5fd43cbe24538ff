#include "core/tape_file.h"

#include "core/number_text.h"

namespace tobrin {

TapeTerms SplitTapeLine(std::string_view line) {
  // Each number is found whole, with its sign and exponent, by NumberAt,
  // the rule the tape's double-click and word moves use.
  const TextSpan left = NumberAt(line, 0);
  if (left.start != 0 || left.length == 0 || left.length >= line.size()) return {};
  const std::size_t op = left.length;
  const TextSpan right = NumberAt(line, op + 1);
  if (right.start != op + 1 || right.length == 0) return {};
  const std::size_t equals = right.start + right.length;
  if (equals >= line.size() || line[equals] != '=') return {};
  const TextSpan result = NumberAt(line, equals + 1);
  if (result.start != equals + 1 || result.length == 0 ||
      result.start + result.length != line.size()) {
    return {};
  }
  return {line.substr(0, op), line.substr(op, 1), line.substr(right.start, right.length),
          line.substr(result.start, result.length)};
}

void WriteTapeText(const Tape& tape, std::ostream& out) {
  for (std::size_t i = 0; i < tape.LineCount(); ++i) {
    out << tape.Line(i) << '\n';
  }
}

void WriteTapeCsv(const Tape& tape, char fieldSeparator, std::ostream& out) {
  for (std::size_t i = 0; i < tape.LineCount(); ++i) {
    const TapeTerms terms = SplitTapeLine(tape.Line(i));
    out << terms.left << fieldSeparator << terms.operation << fieldSeparator << terms.right
        << fieldSeparator << terms.result << "\r\n";
  }
}

}  // namespace tobrin
