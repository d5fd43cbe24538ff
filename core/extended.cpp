// The portable Extended's one out-of-line member: construction from a long
// double, for tests and tools written with long double literals.

#include "core/extended.h"

#include <cmath>
#include <limits>

#include "core/extended_bits.h"
#include "core/rounding.h"

namespace tobrin {

#if TOBRIN_SOFT_EXTENDED

Extended::Extended(long double v) {
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    // The x87 format itself (a portable build on x86): its bits as they are.
    const LongDoubleFields fields = FieldsOf(v);
    bits_ = {fields.signExponent, fields.significand};
  } else {
    // Another format (quadruple on ARM64 Linux, double elsewhere): through the
    // value, rounded to 64 significant bits, ties to even.
    const std::uint16_t sign = std::signbit(v) ? 0x8000 : 0;
    if (std::isnan(v)) {
      bits_ = soft::kDefaultNaN;
    } else if (std::isinf(v)) {
      bits_ = {static_cast<std::uint16_t>(sign | 0x7FFF), std::uint64_t{1} << 63};
    } else if (v == 0) {
      bits_ = {sign, 0};
    } else {
      int exponent = 0;
      const long double fraction = std::frexp(std::fabs(v), &exponent);  // [0.5, 1)
      const long double scaled = std::ldexp(fraction, 64);  // [2^63, 2^64)
      auto significand = static_cast<std::uint64_t>(scaled);
      const long double rest = scaled - static_cast<long double>(significand);
      if (RoundsUp(rest, 0.5L, (significand & 1) != 0)) {
        if (++significand == 0) {
          significand = std::uint64_t{1} << 63;
          ++exponent;
        }
      }
      int biased = exponent - 1 + 16383;
      if (biased > 0) {
        bits_ = {static_cast<std::uint16_t>(sign | biased), significand};
      } else {
        bits_ = {sign,
                 biased > -63 ? significand >> (1 - biased) : 0};  // shifts of 64 or more leave 0
      }
    }
  }
}

#endif

}  // namespace tobrin
