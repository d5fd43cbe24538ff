#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tobrin {

// The tape's lines, held at little more than the cost of their text: the
// characters packed into blocks of 1 MiB, and one 8-byte offset a line. A
// calculator left open for a year collects millions of lines, so nothing
// here grows faster than the text, appending never moves what is already
// held (no pause to copy a long tape when a vector doubles), and Clear gives
// the memory back to the system (with glibc, which otherwise keeps freed
// blocks for the process).
//
// Positions are offsets into the tape's text as it reads and copies: the
// lines joined by "\n", with no line end after the last.
//   {"7+5=12", "12+5=17"}: Text() "7+5=12\n12+5=17", LineStart(1) 7, Size() 14
class Tape {
 public:
  void Append(std::string_view line);
  void Clear();

  std::size_t LineCount() const { return starts_.size(); }
  std::string_view Line(std::size_t index) const;
  // Where line `index` starts in the text; for index LineCount(), Size() + 1
  // (where a next line would start), or 0 on an empty tape.
  std::uint64_t LineStart(std::size_t index) const;
  // The line that holds `position` (a line's end, where its "\n" stands, is
  // in the line); the last line for positions past the end. 0 when empty.
  std::size_t LineAt(std::uint64_t position) const;
  std::uint64_t Size() const { return starts_.empty() ? 0 : size_ - 1; }

  // The text from `from` to `to` (clamped to the text).
  std::string Text(std::uint64_t from, std::uint64_t to) const;
  // The same text handed to `piece` in order, a part of a line or a line end
  // at a time, for a caller that builds its own copy (a copy of millions of
  // lines is a fresh allocation the size of the text: making it once, not
  // twice, is half the time).
  template <class Piece>
  void Visit(std::uint64_t from, std::uint64_t to, Piece&& piece) const;
  std::string Text() const { return Text(0, Size()); }

  // Bytes held for the text and the offsets, for the benchmarks.
  std::size_t HeldBytes() const;

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity;
    std::size_t used;
    std::size_t firstLine;
  };
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  const Block& BlockOf(std::size_t line) const;

  std::vector<Block> blocks_;
  // starts_[i]: where line i starts in the text. A deque, so that appending
  // never copies the offsets already held.
  std::deque<std::uint64_t> starts_;
  std::uint64_t size_ = 0;  // the text's size with a "\n" after every line
};

template <class Piece>
void Tape::Visit(std::uint64_t from, std::uint64_t to, Piece&& piece) const {
  to = to < Size() ? to : Size();
  if (from >= to) return;
  std::size_t block = static_cast<std::size_t>(&BlockOf(LineAt(from)) - blocks_.data());
  auto start = starts_.begin() + static_cast<std::ptrdiff_t>(LineAt(from));
  for (std::size_t line = static_cast<std::size_t>(start - starts_.begin());
       line < starts_.size() && *start < to; ++line, ++start) {
    while (block + 1 < blocks_.size() && blocks_[block + 1].firstLine <= line) ++block;
    const Block& held = blocks_[block];
    const std::uint64_t next = line + 1 < starts_.size() ? *(start + 1) : size_;
    const std::uint64_t length = next - *start - 1;
    const char* chars =
        held.bytes.get() + (*start - starts_[held.firstLine] - (line - held.firstLine));
    const std::uint64_t first = from > *start ? from - *start : 0;
    const std::uint64_t last = to - *start < length ? to - *start : length;
    if (first < last)
      piece(std::string_view(chars + first, static_cast<std::size_t>(last - first)));
    if (to > *start + length && first <= length) piece(std::string_view("\n", 1));
  }
}

}  // namespace tobrin
