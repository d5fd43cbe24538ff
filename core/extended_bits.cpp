#include "core/extended_bits.h"

#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>

namespace tobrin {

#if TOBRIN_SOFT_EXTENDED

Extended::Extended(long double v) {
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    // The x87 format itself (a portable build on x86): its bits as they are.
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    std::memcpy(&bits_.significand, bytes, 8);
    std::memcpy(&bits_.signExponent, bytes + 8, 2);
  } else {
    // Another format (quadruple on ARM64, double with MSVC): through the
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
      if (rest > 0.5L || (rest == 0.5L && (significand & 1))) {
        if (++significand == 0) {
          significand = std::uint64_t{1} << 63;
          ++exponent;
        }
      }
      int biased = exponent - 1 + 16383;
      if (biased > 0) {
        bits_ = {static_cast<std::uint16_t>(sign | biased), significand};
      } else {
        bits_ = {sign, biased > -63 ? significand >> (1 - biased) : 0};  // shifts of 64 or more leave 0
      }
    }
  }
}

#else

#endif

std::string ToHex(Extended v) {
  const ExtendedBits bits = BitsOf(v);
  char text[21];
  std::snprintf(text, sizeof text, "%04X%016llX",
                bits.biasedExponent | (bits.negative ? 0x8000u : 0u),
                static_cast<unsigned long long>(bits.significand));
  return text;
}

std::optional<Extended> FromHex(std::string_view hex) {
  if (hex.size() != 20) return std::nullopt;
  std::uint64_t head = 0;
  std::uint64_t significand = 0;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const char c = hex[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    std::uint64_t& part = i < 4 ? head : significand;
    part = part << 4 | digit;
  }
  return FromBits({(head & 0x8000) != 0, static_cast<std::uint16_t>(head & 0x7FFF),
                   significand});
}

}  // namespace tobrin
