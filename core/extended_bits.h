#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended.h"

namespace tobrin {

// The fields of an Extended as stored: sign, 15-bit biased exponent and the
// 64-bit significand with its explicit leading bit.
struct ExtendedBits {
  bool negative;
  std::uint16_t biasedExponent;
  std::uint64_t significand;
};

ExtendedBits BitsOf(Extended v);
Extended FromBits(ExtendedBits bits);

// 20 upper-case hex digits: four for the sign and exponent, sixteen for the
// significand. 0.1 -> "3FFBCCCCCCCCCCCCCCCD", -0 -> "80000000000000000000".
std::string ToHex(Extended v);
// The inverse, either case; nullopt unless the text is exactly 20 hex digits.
std::optional<Extended> FromHex(std::string_view hex);

}  // namespace tobrin
