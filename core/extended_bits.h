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

// The one place that knows how an x87 long double lies in memory: the
// significand in the low eight bytes, the sign and exponent in the next two,
// the rest of the object padding. Only for a long double of that format
// (std::numeric_limits<long double>::digits == 64).
struct LongDoubleFields {
  std::uint16_t signExponent;
  std::uint64_t significand;
};

inline LongDoubleFields FieldsOf(long double v) {
  unsigned char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  LongDoubleFields fields;
  std::memcpy(&fields.significand, bytes, 8);
  std::memcpy(&fields.signExponent, bytes + 8, 2);
  return fields;
}

inline long double LongDoubleOf(LongDoubleFields fields) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &fields.significand, 8);
  std::memcpy(bytes + 8, &fields.signExponent, 2);
  long double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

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

inline ExtendedBits BitsOf(Extended v) {
  const LongDoubleFields fields = FieldsOf(v);
  return {static_cast<bool>(fields.signExponent & 0x8000),
          static_cast<std::uint16_t>(fields.signExponent & 0x7FFF), fields.significand};
}

inline Extended FromBits(ExtendedBits bits) {
  return LongDoubleOf(
      {static_cast<std::uint16_t>((bits.biasedExponent & 0x7FFF) | (bits.negative ? 0x8000 : 0)),
       bits.significand});
}

#endif

// 20 upper-case hex digits: four for the sign and exponent, sixteen for the
// significand. 0.1 -> "3FFBCCCCCCCCCCCCCCCD", -0 -> "80000000000000000000".
std::string ToHex(Extended v);
// The inverse, either case; nullopt unless the text is exactly 20 hex digits.
std::optional<Extended> FromHex(std::string_view hex);

}  // namespace tobrin
