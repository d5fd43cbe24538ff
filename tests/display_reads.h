#pragma once

#include <string_view>

namespace tobrin::testing {

// Whether a display reads as it shows: empty, "INF" or "-INF", or wholly a
// number of ParseNumber's grammar, with `separator` as its one mark, so that
// no character on screen is passed over when the next key reads it
// ("1E-50.5" and "INF5" read as 1E-50 and INF, "1.5.2" as 1.5).
//   display := "" | "INF" | "-INF" | "-"? mantissa exponent?
//   mantissa := digits (mark digits?)? | mark digits?
//   exponent := "E" "-"? digits
inline bool ReadsAsShown(std::string_view display, char separator) {
  if (display.empty() || display == "INF" || display == "-INF") return true;
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < display.size() && display[at] >= '0' && display[at] <= '9') ++at;
    return at - from;
  };
  if (display[at] == '-') ++at;
  const std::size_t whole = digits();
  bool mark = false;
  if (at < display.size() && display[at] == separator) {
    mark = true;
    ++at;
    digits();
  }
  if (whole == 0 && !mark) return false;
  if (at < display.size() && display[at] == 'E') {
    ++at;
    if (at < display.size() && display[at] == '-') ++at;
    if (digits() == 0) return false;
  }
  return at == display.size();
}

}  // namespace tobrin::testing
