#pragma once

#include <cstdint>
#include <cstring>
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

// Inline: the conversions read and write bits on every key.
#if TOBRIN_SOFT_EXTENDED

inline ExtendedBits BitsOf(Extended v) {
  const soft::Bits b = v.Bits();
  return {static_cast<bool>(b.signExponent & 0x8000),
          static_cast<std::uint16_t>(b.signExponent & 0x7FFF), b.significand};
}

inline Extended FromBits(ExtendedBits bits) {
  return Extended::FromBits(
      {static_cast<std::uint16_t>((bits.biasedExponent & 0x7FFF) | (bits.negative ? 0x8000 : 0)),
       bits.significand});
}

#else

// x86 stores the significand in the low eight bytes and the sign and
// exponent in the next two; the rest of the 16-byte object is padding.
inline ExtendedBits BitsOf(Extended v) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &v, sizeof bytes);
  ExtendedBits bits;
  std::uint16_t signExponent;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  bits.negative = signExponent & 0x8000;
  bits.biasedExponent = signExponent & 0x7FFF;
  return bits;
}

inline Extended FromBits(ExtendedBits bits) {
  unsigned char bytes[sizeof(Extended)] = {};
  const std::uint16_t signExponent =
      (bits.biasedExponent & 0x7FFF) | (bits.negative ? 0x8000 : 0);
  std::memcpy(bytes, &bits.significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  Extended v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

#endif

// 20 upper-case hex digits: four for the sign and exponent, sixteen for the
// significand. 0.1 -> "3FFBCCCCCCCCCCCCCCCD", -0 -> "80000000000000000000".
std::string ToHex(Extended v);
// The inverse, either case; nullopt unless the text is exactly 20 hex digits.
std::optional<Extended> FromHex(std::string_view hex);

}  // namespace tobrin
