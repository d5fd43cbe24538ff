#pragma once

#include <cstddef>
#include <functional>

namespace tobrin {

// A line edit that cannot fit its text shows the end of it, which would
// turn "-0.142857142857143" into a positive number. The display's font
// shrinks instead, down to the smallest size whose digits still read
// clearly.
//
// The pixel size for a text of `length` characters: the largest from
// `largest` down to `smallest` at which `widthAt(pixels)`, the text's
// width in that size, fits in `room`; `smallest` when none does. A text of
// kNeverFits characters or more is not measured: it fits at no size, and a
// key on a very long entry stays cheap.
constexpr std::size_t kNeverFits = 32;
int DisplayFontPixels(std::size_t length, int room, int largest, int smallest,
                      const std::function<int(int pixels)>& widthAt);

}  // namespace tobrin
