// Extended -> the text the display shows (FormatNumber). The rule is stated
// once, in core/number_text.h; here are its steps, and the shortcuts that
// give the same bits faster.

#include "core/number_text.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "core/extended_bits.h"
#include "core/powers_of_ten.h"
#include "core/rounding.h"
#include "core/uint128.h"

namespace tobrin {

namespace {

static_assert(std::endian::native == std::endian::little,
              "digits are written eight at a time, the first in a word's lowest byte");

// "00" to "99", for the exponent.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void WritePair(char* out, std::uint32_t n) { std::memcpy(out, &kDigitPairs[2 * n], 2); }

constexpr std::uint64_t kEightZeros = 0x3030303030303030;

// n < 10^8 as eight ASCII digits in one 64-bit word, the first digit in the
// lowest byte: the divisions by 10^4, 100 and 10 each split every lane of
// the word at once. 10486 / 2^20 and 103 / 2^10 divide exactly for
// quotients below 100 and 10, and no product crosses into the next lane.
std::uint64_t EightDigitsLittleEndian(std::uint32_t n) {
  std::uint64_t x = (n / 10000) | (std::uint64_t{n % 10000} << 32);
  std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007F;
  x = q | ((x - q * 100) << 16);
  q = ((x * 103) >> 10) & 0x000F000F000F000F;
  x = q | ((x - q * 10) << 8);
  return x | kEightZeros;
}

// How many of the eight digits in `word` are "0" at its end, in text order.
int TrailingZeroDigits(std::uint64_t word) { return std::countl_zero(word ^ kEightZeros) / 8; }

// D and E of the rounding rule's steps 1 and 2 (core/number_text.h): the
// 18-digit integer D and the decimal
// exponent E with |v| = 0.d1d2... * 10^E, for a finite |v| that is not zero
// or subnormal.
struct EighteenDigits {
  std::uint64_t digits;
  int e;
};

using u128 = UInt128;

// 5^s for s <= 27: 10^s = 5^s * 2^s is then exact, and 5^s < 2^63.
constexpr int kLargestExactPower = 27;
constexpr auto kPowersOfFive = [] {
  std::array<std::uint64_t, kLargestExactPower + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

// An Extended in [1, 2^64) as significand * 2^-fractionBits.
struct FixedPoint {
  std::uint64_t significand;
  int fractionBits;  // 0 to 63
};

// m * 2^(binaryExponent - 63) multiplied by the exact 10^s, rounded to 64
// significant bits with ties to even: the one rounded multiplication that
// ScaleByPowerOfTen does for 0 <= s <= 27, without the floating-point unit.
// The caller keeps the product in [2^56, 2^64).
FixedPoint MultiplyByExactPowerOfTen(std::uint64_t m, int binaryExponent, int s) {
  assert(s >= 0 && s <= kLargestExactPower);
  if (s == 0) {  // times 1: exact
    assert(binaryExponent >= 0 && binaryExponent <= 63);
    return {m, 63 - binaryExponent};
  }
  // 5 * 2^63 <= product < 2^127: 2 to 63 bits below the top 64 are rounded off.
  const u128 product = u128{m} * kPowersOfFive[s];
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const auto low = static_cast<std::uint64_t>(product);
  int dropped = 64 - std::countl_zero(high);
  auto significand = (low >> dropped) | (high << (64 - dropped));
  const std::uint64_t rest = low & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  if (RoundsUp(rest, half, (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++dropped;
    }
  }
  // The value is significand * 2^(dropped + binaryExponent - 63 + s).
  const int fractionBits = 63 - binaryExponent - s - dropped;
  assert(fractionBits >= 0 && fractionBits < 64);
  return {significand, fractionBits};
}

std::uint64_t Floor(FixedPoint x) { return x.significand >> x.fractionBits; }

// What fistp gives: the nearest integer, ties to even.
std::uint64_t RoundToInteger(FixedPoint x) {
  if (x.fractionBits == 0) return x.significand;
  const std::uint64_t whole = x.significand >> x.fractionBits;
  const std::uint64_t rest = x.significand & ((std::uint64_t{1} << x.fractionBits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (x.fractionBits - 1);
  return whole + RoundsUp(rest, half, (whole & 1) != 0);
}

constexpr std::uint64_t kTenToThe18 = 1'000'000'000'000'000'000;

// D rounded up to 10^18 has 19 digits: its tenth, exactly 10^17, with E one
// higher. Both paths below end here.
EighteenDigits CarryPastEighteenDigits(std::uint64_t digits, int e) {
  if (digits < kTenToThe18) return {digits, e};
  return {kTenToThe18 / 10, e + 1};
}

EighteenDigits EighteenDigitsOf(Extended v, bool negative, int binaryExponent,
                                std::uint64_t significand) {
  // E is one of two neighbours of this estimate from the binary exponent;
  // scaling to 18 digits tells which. Near a power of ten the two
  // candidates can disagree on the exact value, but then both scale to
  // within half a unit of 10^17 and give the same D.
  int e = static_cast<int>((binaryExponent * kLog10Of2Times2To32) >> 32) + 1;

  // From about 1E-10 to 1E17 (scales 1 to 27, leaving the second try its
  // scale) the power of ten is exact and the scaling one rounded product:
  // integers give the same bits as the floating-point steps below, in a
  // fraction of the time. The product stays in [10^17, 10^19), so the
  // fixed-point form holds it.
  const int s = 18 - e;
  if (s >= 1 && s <= kLargestExactPower) {
    FixedPoint scaled = MultiplyByExactPowerOfTen(significand, binaryExponent, s);
    if (Floor(scaled) >= kTenToThe18) {
      ++e;
      scaled = MultiplyByExactPowerOfTen(significand, binaryExponent, s - 1);
    }
    return CarryPastEighteenDigits(RoundToInteger(scaled), e);
  }

  const Extended magnitude = negative ? -v : v;
  Extended scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  if (scaled >= Extended(kTenToThe18)) {
    ++e;
    scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  }
  // scaled < 10^18 + 1/2 here, so the integer fits and is not negative.
  return CarryPastEighteenDigits(static_cast<std::uint64_t>(RoundToInt64(scaled)), e);
}

static_assert(kShownDigits == 15,
              "the display's digits are worked out as 7 + 8 (FifteenDigits) and rounded on "
              "the 16th of D's 18 digits; positional notation runs to 10^15");

// D's first 15 digits as the display shows them: its first 7 and next 8
// digits, worked out side by side, rounded half up on the 16th digit alone
// (the 17th and 18th play no part), with the carries from the low half into
// the high one and into the exponent.
struct FifteenDigits {
  std::uint32_t high;  // 10^6 <= high < 10^7
  std::uint32_t low;  // low < 10^8
  int e;
};

FifteenDigits RoundToFifteenDigits(EighteenDigits d) {
  auto high = static_cast<std::uint32_t>(d.digits / 100'000'000'000);
  const std::uint64_t thousands = d.digits / 1000;
  auto low = static_cast<std::uint32_t>(thousands - std::uint64_t{high} * 100'000'000);
  int e = d.e;
  if (d.digits - thousands * 1000 >= 500 && ++low == 100'000'000) {
    low = 0;
    if (++high == 10'000'000) {
      high = 1'000'000;
      ++e;
    }
  }
  return {high, low, e};
}

// Writes the text into out, which has 16 bytes of room past the longest
// text, and returns its length.
int FormatInto(char* out, Extended v, char separator) {
  const ExtendedBits bits = BitsOf(v);
  const bool negative = bits.negative;
  const int biased = bits.biasedExponent;
  const std::uint64_t significand = bits.significand;

  constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  if (biased == 0) {  // zeros of both signs and every subnormal
    out[0] = '0';
    return 1;
  }
  if (biased == 0x7FFF && significand == kLeadingBit) {
    if (negative) {
      std::memcpy(out, "-INF", 4);
      return 4;
    }
    std::memcpy(out, "INF", 3);
    return 3;
  }
  // NaNs, and unnormals (leading bit clear), which the x87 refuses as operands.
  if (biased == 0x7FFF || !(significand & kLeadingBit)) {
    std::memcpy(out, "NAN", 3);
    return 3;
  }

  const auto [high, low, exponent] =
      RoundToFifteenDigits(EighteenDigitsOf(v, negative, biased - 16383, significand));
  const std::uint64_t highWord = EightDigitsLittleEndian(high);
  const std::uint64_t lowWord = EightDigitsLittleEndian(low);
  // The buffer: a "0" (high < 10^7 takes seven of its eight places), the 15
  // digits, then 16 more "0"s, so that every copy below can take 16 bytes
  // whatever the count: fewer branches than exact lengths. d points at the
  // first digit.
  char buffer[32];
  std::memcpy(buffer, &highWord, 8);
  std::memcpy(buffer + 8, &lowWord, 8);
  std::memset(buffer + 16, '0', 16);
  const char* const d = buffer + 1;
  const int count = low != 0 ? 15 - TrailingZeroDigits(lowWord) : 7 - TrailingZeroDigits(highWord);

  // Writes run up to 16 bytes past the text's end; out has that room.
  char* o = out;
  if (negative) *o++ = '-';
  if (exponent > 15 || exponent < -3) {
    o[0] = d[0];
    o[1] = separator;
    std::memcpy(o + 2, d + 1, 16);
    o += count > 1 ? count + 1 : 1;
    *o++ = 'E';
    int shown = exponent - 1;
    if (shown < 0) {
      *o++ = '-';
      shown = -shown;
    }
    // From -4932 (the least normal number; a subnormal is written "0") to
    // 4932: at most four digits.
    const auto a = static_cast<std::uint32_t>(shown);
    assert(a <= 4932);
    if (a >= 1000) {
      WritePair(o, a / 100);
      WritePair(o + 2, a % 100);
      o += 4;
    } else if (a >= 100) {
      *o = static_cast<char>('0' + a / 100);
      WritePair(o + 1, a % 100);
      o += 3;
    } else if (a >= 10) {
      WritePair(o, a);
      o += 2;
    } else {
      *o++ = static_cast<char>('0' + a);
    }
  } else if (exponent > 0) {
    // The first exponent digits, the trailing "0"s filling up a short D, then the
    // separator and the rest when D is longer.
    std::memcpy(o, d, 16);
    o[exponent] = separator;
    std::memcpy(o + exponent + 1, d + exponent, 16);
    o += count > exponent ? count + 1 : exponent;
  } else {
    o[0] = '0';
    o[1] = separator;
    std::memcpy(o + 2, "000", 3);
    std::memcpy(o + 2 - exponent, d, 16);
    o += 2 - exponent + count;
  }
  return static_cast<int>(o - out);
}

}  // namespace

NumberText FormatNumber(Extended v, char separator) {
  NumberText text;
  text.size_ = static_cast<std::uint8_t>(FormatInto(text.text_, v, separator));
  return text;
}

std::ostream& operator<<(std::ostream& out, const NumberText& text) { return out << text.view(); }

}  // namespace tobrin
