#pragma once

namespace tobrin {

// Round to nearest, ties to even: the one rule every rounding in the core
// follows, as the x87 rounds. Whether the kept part goes up by one, from the
// part rounded off measured against half a unit of the kept part's last
// place, and whether that last place is odd.
template <typename T>
constexpr bool RoundsUp(const T& rest, const T& half, bool keptOdd) {
  return rest > half || (rest == half && keptOdd);
}

// The same rule from the bits rounded off: the first of them (worth half a
// unit) and whether any below it is set.
constexpr bool RoundsUpFromBits(bool halfBit, bool anyBelow, bool keptOdd) {
  return halfBit && (anyBelow || keptOdd);
}

static_assert(!RoundsUp(5, 5, false) && RoundsUp(5, 5, true) && RoundsUp(6, 5, false) &&
                  !RoundsUp(4, 5, true),
              "ties go to even, the rest to nearest");
static_assert(RoundsUpFromBits(true, false, true) == RoundsUp(4, 4, true) &&
                  RoundsUpFromBits(true, false, false) == RoundsUp(4, 4, false) &&
                  RoundsUpFromBits(true, true, false) == RoundsUp(5, 4, false) &&
                  RoundsUpFromBits(false, true, true) == RoundsUp(3, 4, true),
              "both forms are one rule");

}  // namespace tobrin
