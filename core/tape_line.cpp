/*
 * Joins a line's four terms into text, and splits text back by walking left to right, each term
 * starting exactly where the last one ended.
 */
#include "core/tape_line.h"

#include "core/number_text.h"

namespace tobrin {

std::string TapeLine::Text() const {
  std::string text;
  text.reserve(left.size() + operation.size() + right.size() + 1 + result.size());
  text += left;
  text += operation;
  text += right;
  text += '=';
  text += result;
  return text;
}

TapeLine SplitTapeLine(std::string_view line) {
  const TextSpan left = NumberAt(line, 0);
  if (left.start != 0 || left.length == 0 || left.length >= line.size()) return {};
  const std::size_t op = left.length;
  const TextSpan right = NumberAt(line, op + 1);
  // In "3--2=5" the operation is at 1, so the right number must start at 2, its sign included.
  if (right.start != op + 1 || right.length == 0) return {};
  const std::size_t equals = right.start + right.length;
  if (equals >= line.size() || line[equals] != '=') return {};
  const TextSpan result = NumberAt(line, equals + 1);
  if (result.start != equals + 1 || result.length == 0 ||
      result.start + result.length != line.size()) {
    return {};
  }
  // These views point into the caller's characters, so they must not outlive that text.
  return {line.substr(0, op), line.substr(op, 1), line.substr(right.start, right.length),
          line.substr(result.start, result.length)};
}

}  // namespace tobrin
