#include "core/tape.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tobrin {

void Tape::Append(std::string_view line) {
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < line.size()) {
    // A line never straddles two blocks; one longer than a block gets its own.
    const std::size_t capacity = std::max(kBlockBytes, line.size());
    blocks_.push_back(
        {std::make_unique_for_overwrite<char[]>(capacity), capacity, 0, starts_.size()});
  }
  Block& block = blocks_.back();
  if (!line.empty()) std::memcpy(block.bytes.get() + block.used, line.data(), line.size());
  block.used += line.size();
  starts_.push_back(size_);
  size_ += line.size() + 1;
}

void Tape::Clear() {
  std::vector<Block>().swap(blocks_);
  std::deque<std::uint64_t>().swap(starts_);
  size_ = 0;
#if defined(__GLIBC__)
  // glibc keeps freed blocks below its mmap threshold (which rises to 32 MiB
  // as large blocks come and go) for the next allocation; a cleared tape of a
  // year's work should leave the process, not stay in its heap.
  malloc_trim(0);
#endif
}

const Tape::Block& Tape::BlockOf(std::size_t line) const {
  assert(line < LineCount() && "an empty tape has no block to look in");
  const auto after =
      std::upper_bound(blocks_.begin(), blocks_.end(), line,
                       [](std::size_t l, const Block& block) { return l < block.firstLine; });
  return *(after - 1);
}

std::uint64_t Tape::LineStart(std::size_t index) const {
  return index < starts_.size() ? starts_[index] : size_;
}

std::string_view Tape::Line(std::size_t index) const {
  const Block& block = BlockOf(index);
  // Blocks hold the lines without their line ends.
  const std::uint64_t offset =
      starts_[index] - starts_[block.firstLine] - (index - block.firstLine);
  const std::uint64_t length = LineStart(index + 1) - starts_[index] - 1;
  return {block.bytes.get() + offset, static_cast<std::size_t>(length)};
}

std::size_t Tape::LineAt(std::uint64_t position) const {
  if (starts_.empty()) return 0;
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::string Tape::Text(std::uint64_t from, std::uint64_t to) const {
  std::string text;
  if (from < std::min(to, Size()))
    text.reserve(static_cast<std::size_t>(std::min(to, Size()) - from));
  Visit(from, to, [&](std::string_view piece) { text += piece; });
  return text;
}

std::size_t Tape::HeldBytes() const {
  std::size_t bytes = starts_.size() * sizeof(std::uint64_t);
  for (const Block& block : blocks_) bytes += block.capacity;
  return bytes;
}

}  // namespace tobrin
