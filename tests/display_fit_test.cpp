// The display's font size as a function of the text's width at each size,
// with no window and no font: a text whose width is `perPixel` times the
// size.

#include "calculator2/display_fit.h"

#include <gtest/gtest.h>

namespace tobrin {
namespace {

TEST(DisplayFit, LargestSizeThatFits) {
  const struct {
    const char* name;
    std::size_t length;
    int perPixel;  // the text's width at size s is perPixel * s
    int room, largest, smallest;
    int pixels;
    // clang-format off
  } rows[] = {
      {"room to spare", 5, 10, 200, 11, 8, 11},
      {"exactly the room at the largest", 5, 10, 110, 11, 8, 11},
      {"one pixel over at the largest", 5, 10, 109, 11, 8, 10},
      {"fits only at 9", 10, 11, 99, 11, 8, 9},
      {"fits at no size above the smallest", 20, 20, 150, 11, 8, 8},
      {"fits not even at the smallest", 25, 30, 100, 11, 8, 8},
      {"zoomed twice: from 22 down to 16", 5, 10, 190, 22, 16, 19},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DisplayFontPixels(row.length, row.room, row.largest, row.smallest,
                                [&](int pixels) { return row.perPixel * pixels; }),
              row.pixels);
  }
}

// A text that fits at no size is not measured at all: a key on a very long
// entry must not cost a measure per size.
TEST(DisplayFit, AVeryLongTextIsNotMeasured) {
  int measured = 0;
  const auto width = [&](int pixels) {
    ++measured;
    return pixels;
  };
  EXPECT_EQ(DisplayFontPixels(kNeverFits, 1000, 11, 8, width), 8);
  EXPECT_EQ(measured, 0);
  EXPECT_EQ(DisplayFontPixels(kNeverFits - 1, 1000, 11, 8, width), 11);
  EXPECT_EQ(measured, 1);
}

}  // namespace
}  // namespace tobrin
