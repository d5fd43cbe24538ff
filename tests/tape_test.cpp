#include "core/tape.h"
#include "core/tape_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tobrin {
namespace {

TEST(Tape, TextPositionsAndSlices) {
  Tape tape;
  EXPECT_EQ(tape.Size(), 0u);
  EXPECT_EQ(tape.Text(), "");
  for (const char* line : {"7+5=12", "12+5=17", "", "1/8=0.125"}) tape.Append(line);
  EXPECT_EQ(tape.LineCount(), 4u);
  EXPECT_EQ(tape.Text(), "7+5=12\n12+5=17\n\n1/8=0.125");
  EXPECT_EQ(tape.Size(), tape.Text().size());
  const struct {
    std::uint64_t from, to;
    const char* text;
  } slices[] = {
      {0, 6, "7+5=12"},  // a line without its end
      {0, 7, "7+5=12\n"},  // with it
      {4, 10, "12\n12+"},  // across a line end
      {6, 7, "\n"},  // the line end alone
      {14, 16, "\n\n"},  // a line's end and the empty line's
      {16, 100, "1/8=0.125"},  // clamped to the end
      {7, 7, ""},
      {9, 3, ""},
  };
  for (const auto& slice : slices) {
    SCOPED_TRACE(std::to_string(slice.from) + ".." + std::to_string(slice.to));
    EXPECT_EQ(tape.Text(slice.from, slice.to), slice.text);
  }
  const struct {
    std::uint64_t position;
    std::size_t line;
  } lines[] = {{0, 0}, {6, 0}, {7, 1}, {14, 1}, {15, 2}, {16, 3}, {25, 3}, {1000, 3}};
  for (const auto& row : lines) EXPECT_EQ(tape.LineAt(row.position), row.line) << row.position;
  EXPECT_EQ(tape.LineStart(3), 16u);
  EXPECT_EQ(tape.LineStart(4), 26u);  // one past the end, as if the last line had its end
  EXPECT_EQ(tape.Line(2), "");
}

// Lines fill blocks of 1 MiB and never straddle two; a line longer than a
// block has one of its own. Every line reads back, wherever it fell.
TEST(Tape, ManyLinesAcrossBlocks) {
  Tape tape;
  std::vector<std::string> written;
  for (int i = 0; i < 150'000; ++i) {
    written.push_back(std::to_string(i) + "+1=" + std::to_string(i + 1));
    tape.Append(written.back());
    if (i == 70'000) {
      written.push_back(std::string(3 << 20, '7'));  // 3 MiB
      tape.Append(written.back());
    }
  }
  ASSERT_EQ(tape.LineCount(), written.size());
  std::uint64_t start = 0;
  for (std::size_t i = 0; i < written.size(); ++i) {
    ASSERT_EQ(tape.Line(i), written[i]) << i;
    ASSERT_EQ(tape.LineStart(i), start) << i;
    start += written[i].size() + 1;
  }
  EXPECT_EQ(tape.Size(), start - 1);
  // What is held is little more than the text: blocks and an offset a line.
  EXPECT_LT(tape.HeldBytes(), tape.Size() + written.size() * 8 + (2u << 20));
}

TEST(Tape, ClearStartsAgain) {
  Tape tape;
  for (int i = 0; i < 100'000; ++i) tape.Append("2+3=5");
  tape.Clear();
  EXPECT_EQ(tape.LineCount(), 0u);
  EXPECT_EQ(tape.Size(), 0u);
  EXPECT_EQ(tape.HeldBytes(), 0u);
  tape.Append("0+4=4");
  EXPECT_EQ(tape.Text(), "0+4=4");
  EXPECT_EQ(tape.LineAt(3), 0u);
}

}  // namespace
}  // namespace tobrin

// The file forms of a tape (core/tape_file.h).
namespace tobrin {
namespace {

TEST(TapeFile, SplitsALineIntoItsTerms) {
  const struct {
    const char* line;
    TapeLine terms;
    // clang-format off
  } rows[] = {
      {"7+5=12", {"7", "+", "5", "12"}},
      {"3--2=5", {"3", "-", "-2", "5"}},                  // a sign after the operation
      {"-1E-20*-123456789=1,23456789E-12", {"-1E-20", "*", "-123456789", "1,23456789E-12"}},
      {"1,5/0,5=3", {"1,5", "/", "0,5", "3"}},
      {"INF+INF=INF", {"INF", "+", "INF", "INF"}},
      {"0.5+1=1.5", {"0.5", "+", "1", "1.5"}},
      {"7+5", {}},                                       // not a tape line
      {"7+5=", {}},
      {"=12", {}},
      {"7+5=12x", {}},
      {"", {}},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const TapeLine terms = SplitTapeLine(row.line);
    EXPECT_EQ(terms.left, row.terms.left);
    EXPECT_EQ(terms.operation, row.terms.operation);
    EXPECT_EQ(terms.right, row.terms.right);
    EXPECT_EQ(terms.result, row.terms.result);
  }
}

TEST(TapeFile, TextAndCsvBytes) {
  Tape point;
  for (const char* line : {"7+5=12", "12*-0.5=-6", "-1E-20*-123456789=1.23456789E-12"}) {
    point.Append(line);
  }
  Tape comma;
  for (const char* line : {"1,5+1=2,5", "2,5/0,5=5"}) comma.Append(line);
  std::ostringstream text, csv, commaCsv, empty;
  WriteTapeText(point, text);
  WriteTapeCsv(point, ',', csv);
  WriteTapeCsv(comma, ';', commaCsv);
  WriteTapeText(Tape(), empty);
  EXPECT_EQ(text.str(), "7+5=12\n12*-0.5=-6\n-1E-20*-123456789=1.23456789E-12\n");
  EXPECT_EQ(csv.str(), "7,+,5,12\r\n12,*,-0.5,-6\r\n-1E-20,*,-123456789,1.23456789E-12\r\n");
  EXPECT_EQ(commaCsv.str(), "1,5;+;1;2,5\r\n2,5;/;0,5;5\r\n");
  EXPECT_EQ(empty.str(), "");
}

}  // namespace
}  // namespace tobrin
