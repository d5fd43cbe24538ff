/*
 * Converts an Extended to fixed-width hex text and back through its stored fields, not its value,
 * so no decimal rounding comes in.
 */
#include "core/extended_bits.h"

#include <cstdio>

namespace tobrin {

std::string ToHex(Extended v) {
  const ExtendedBits bits = BitsOf(v);
  // Twenty digits and the terminating null.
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
    // Four digits fill head and sixteen fill significand, so neither shift loses a bit.
    std::uint64_t& part = i < 4 ? head : significand;
    part = part << 4 | digit;
  }
  // Head "BFFF" splits into a set sign and exponent 0x3FFF; the significand is taken as given,
  // leading bit unchecked.
  return FromBits({(head & 0x8000) != 0, static_cast<std::uint16_t>(head & 0x7FFF), significand});
}

}  // namespace tobrin
