// ParseNumber and FormatNumber take shortcuts: digits gathered eight at a
// time and without overflow checks, the overflow flag read only where a
// scaling can overflow, the scalings by 10^1 to 10^27 worked out in
// integers, digits written eight at a time. Here each conversion is checked
// against the same steps written out one at a time in Extended arithmetic,
// on seeded inputs packed around the places where a shortcut begins or ends.
//
// What this oracle is independent of: the integer scaling (about 1E-10 to
// 1E17), the eight-at-a-time gathering and writing, and the flag reading.
// Outside the integer range FormatNumber computes D and E with the same
// Extended steps as FormatStepByStep, so there it only checks the writing;
// the exact rational model (tests/reference_model.py) is the oracle for D
// and E over the whole range.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended_bits.h"
#include "core/faults.h"
#include "core/fpu.h"
#include "core/number_text.h"
#include "core/powers_of_ten.h"
#include "core/uint128.h"

namespace tobrin {
namespace {

// Every digit is a rounded Extended step, the scaling is ScaleByPowerOfTen,
// and the overflow flag is read once at the end. Texts are digits, one
// point ("." or the separator), an exponent of up to nine digits, an
// optional sign and leading spaces; nullopt is the overflow fault.
std::optional<Extended> ParseStepByStep(std::string_view text, char separator) {
  fpu::Init();
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  Extended v = 0;
  std::int64_t fraction = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      v = v * 10;
      v = v + (c - '0');
      if (point) --fraction;
    } else if (!point && (c == '.' || c == separator)) {
      point = true;
    } else {
      break;
    }
  }
  std::int64_t exponent = 0;
  if (i < text.size() && text[i] == 'E') {
    const bool exponentNegative = text[++i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    for (; i < text.size(); ++i) exponent = exponent * 10 + (text[i] - '0');
    if (exponentNegative) exponent = -exponent;
  }
  const std::int64_t scale = exponent + fraction;
  if (scale >= kScaleLimit) {
    v = std::numeric_limits<Extended>::infinity();
  } else if (scale <= -kScaleLimit) {
    v = 0;
  } else {
    v = ScaleByPowerOfTen(v, static_cast<std::int32_t>(scale));
  }
  try {
    fpu::ThrowIfFaulted(v);
  } catch (const EOverflow&) {
    fpu::Init();
    return std::nullopt;
  }
  return negative ? -v : v;
}

// D and E in Extended arithmetic, then the digits and the layout as text.
std::string FormatStepByStep(Extended v, char separator) {
  const ExtendedBits bits = BitsOf(v);
  if (bits.biasedExponent == 0) return "0";
  if (bits.biasedExponent == 0x7FFF) {
    if (bits.significand != std::uint64_t{1} << 63) return "NAN";
    return bits.negative ? "-INF" : "INF";
  }
  const Extended magnitude = bits.negative ? -v : v;
  const std::int64_t binaryExponent = bits.biasedExponent - 16383;
  int e = static_cast<int>((binaryExponent * 1292913986) >> 32) + 1;
  Extended scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  if (scaled >= Extended(1'000'000'000'000'000'000)) {
    ++e;
    scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  }
  std::int64_t digits18 = RoundToInt64(scaled);
  if (digits18 >= 1'000'000'000'000'000'000) {
    digits18 = RoundToInt64(Extended(digits18) / 10);
    ++e;
  }

  // Half up on the digit after the shown ones, carrying through the text.
  static_assert(kShownDigits < 18, "the shown digits are rounded from D's 18");
  std::string d = std::to_string(digits18).substr(0, kShownDigits + 1);
  const bool up = d[kShownDigits] >= '5';
  d.pop_back();
  for (int k = kShownDigits - 1; up && k >= 0; --k) {
    if (d[k] == '9') {
      d[k] = '0';
      if (k == 0) {
        d = "1";
        ++e;
      }
    } else {
      ++d[k];
      break;
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();

  std::string text = bits.negative ? "-" : "";
  const int count = static_cast<int>(d.size());
  // Positional notation runs to 10^kShownDigits, where every digit shows.
  if (e > kShownDigits || e < -3) {
    text += d[0];
    if (count > 1) text += separator + d.substr(1);
    text += "E" + std::to_string(e - 1);
  } else if (e > 0) {
    text += d.substr(0, e) + std::string(e > count ? e - count : 0, '0');
    if (count > e) text += separator + d.substr(e);
  } else {
    text += std::string("0") + separator + std::string(-e, '0') + d;
  }
  return text;
}

class ConversionPathsTest : public ::testing::Test {
 protected:
  void SetUp() override { fpu::Init(); }

  std::uint64_t Next() { return random_(); }
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  std::string Digits(int count) {
    std::string digits;
    for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + Next() % 10);
    return digits;
  }

  // Both separators: "," reads as the point and writes in its place.
  void ExpectFormatsAsStepByStep(Extended v) {
    for (const char separator : {'.', ','}) {
      ASSERT_EQ(FormatNumber(v, separator), FormatStepByStep(v, separator))
          << ToHex(v) << " with separator " << separator;
    }
  }

  void ExpectParsesAsStepByStep(const std::string& text, char separator = '.') {
    const std::optional<Extended> expected = ParseStepByStep(text, separator);
    std::optional<Extended> got;
    try {
      got = ParseNumber(text, separator);
    } catch (const EOverflow&) {
      fpu::Init();
    }
    ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << "\" faults differently";
    if (got) {
      ASSERT_EQ(ToHex(*got), ToHex(*expected)) << '"' << text << '"';
    }
  }

 private:
  std::mt19937_64 random_{20261215};
};

constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

Extended Value(bool negative, int binaryExponent, std::uint64_t significand) {
  return FromBits({negative, static_cast<std::uint16_t>(16383 + binaryExponent), significand});
}

TEST_F(ConversionPathsTest, FormatAcrossTheIntegerScalingRangeAndPastItsEnds) {
  // Binary exponents -45 to 66 are about 1E-14 to 1E20: the integer
  // scalings cover about 1E-10 to 1E17, the floating-point ones the rest.
  for (int binaryExponent = -45; binaryExponent <= 66; ++binaryExponent) {
    for (int k = 0; k < 1500; ++k) {
      ExpectFormatsAsStepByStep(Value(k % 2 == 1, binaryExponent, Next() | kLeadingBit));
    }
    ExpectFormatsAsStepByStep(Value(false, binaryExponent, kLeadingBit));
    ExpectFormatsAsStepByStep(Value(false, binaryExponent, ~std::uint64_t{0}));
  }
}

TEST_F(ConversionPathsTest, FormatNearPowersOfTen) {
  // Whether 18 - E or 17 - E is the scale, and D rounding up to 10^18.
  for (int k = -14; k <= 21; ++k) {
    const ExtendedBits power = BitsOf(ScaleByPowerOfTen(1, k));
    for (int step = -40; step <= 40; ++step) {
      ExtendedBits near = power;
      near.significand += static_cast<std::uint64_t>(step);
      if (!(near.significand & kLeadingBit)) continue;  // crossed a binade
      ExpectFormatsAsStepByStep(FromBits(near));
    }
  }
}

// The multiplicative inverse of an odd number modulo 2^64 (Newton's method).
std::uint64_t InverseModulo2To64(std::uint64_t odd) {
  std::uint64_t x = odd;
  for (int k = 0; k < 6; ++k) x *= 2 - odd * x;
  return x;
}

TEST_F(ConversionPathsTest, FormatProductsThatTieBetweenTwoExtendeds) {
  // A significand whose product with 5^s has exactly one half below its top
  // 64 bits: the rounding of the scaled value to 64 bits is a tie. Random
  // ties seldom show in the text, so this guards the arithmetic around the
  // half; the rule itself shows where the tie decides whether D ends in 499
  // or 500, as for the named row 40358E1BC9BF040063E6 in number_text_test.
  using u128 = UInt128;
  std::uint64_t five = 1;
  for (int s = 1; s <= 27; ++s) {
    five *= 5;
    const std::uint64_t inverse = InverseModulo2To64(five);
    for (int k = 0; k < 200; ++k) {
      std::uint64_t m = Next() | kLeadingBit;
      const u128 product = u128{m} * five;
      const int dropped = static_cast<int>(
          product >> 64 == 0
              ? 0
              : 128 - std::countl_zero(static_cast<std::uint64_t>(product >> 64)) - 64);
      if (dropped == 0) continue;
      const std::uint64_t mask =
          dropped == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << dropped) - 1;
      m = (m & ~mask) | (((std::uint64_t{1} << (dropped - 1)) * inverse) & mask);
      if (!(m & kLeadingBit)) continue;
      // Where the estimate of E makes this product the one that counts:
      // the first try at scale s, or the second after a try at s + 1.
      for (int binaryExponent = -45; binaryExponent <= 66; ++binaryExponent) {
        const int estimate =
            static_cast<int>((std::int64_t{binaryExponent} * 1292913986) >> 32) + 1;
        if (18 - estimate == s || 18 - estimate == s + 1) {
          ExpectFormatsAsStepByStep(Value(false, binaryExponent, m));
        }
      }
    }
  }
}

TEST_F(ConversionPathsTest, FormatScaledValuesThatTieBetweenTwoIntegers) {
  // (N + 1/2) / 10^s for 18-digit N: scaled back, many land on the half.
  for (int s = 1; s <= 27; ++s) {
    for (int k = 0; k < 300; ++k) {
      const std::uint64_t n = 100'000'000'000'000'000 + Next() % 900'000'000'000'000'000;
      ExpectFormatsAsStepByStep(ScaleByPowerOfTen(Extended(n) + Extended(0.5), -s));
    }
  }
}

TEST_F(ConversionPathsTest, FormatIntegersWithEveryCountOfTrailingZeros) {
  for (int count = 1; count <= 18; ++count) {
    for (int zeros = 0; zeros <= 22; ++zeros) {
      const std::string text =
          std::to_string(Between(1, 9)) + Digits(count - 1) + std::string(zeros, '0');
      ExpectFormatsAsStepByStep(ParseNumber(text));
      ExpectFormatsAsStepByStep(ParseNumber("0.000" + text));
    }
  }
}

TEST_F(ConversionPathsTest, FormatCarriesThroughEveryRunOfTrailingNines) {
  // kShownDigits digits ending in a run of nines, then the digits that decide
  // the rounding: rounding up carries through the whole run, from the last
  // shown digit into the first (all nines: into the exponent). FormatNumber
  // works the digits out in two halves, so one run length carries from the
  // second into the first; every length is tried.
  for (int nines = 1; nines <= kShownDigits; ++nines) {
    for (int k = 0; k < 40; ++k) {
      const int head = kShownDigits - nines;
      const std::string first = head == 0 ? "" : std::to_string(Between(1, 9)) + Digits(head - 1);
      for (const char* last : {"9", "8"}) {
        const std::string run = std::string(nines - 1, '9') + last;
        for (const char* next : {"5", "4", "49", "51", "500", "499"}) {
          const std::string text = first + run + next;
          for (const std::string& shown : {text, text.substr(0, 1) + "." + text.substr(1) + "E-" +
                                                     std::to_string(Between(1, 4900))}) {
            ExpectFormatsAsStepByStep(ParseNumber(shown));
          }
        }
      }
    }
  }
}

TEST_F(ConversionPathsTest, FormatRandomBitsOverTheWholeRange) {
  for (int k = 0; k < 40000; ++k) {
    ExpectFormatsAsStepByStep(Value(k % 2 == 1, Between(-16382, 16383), Next() | kLeadingBit));
  }
}

TEST_F(ConversionPathsTest, DigitsWrittenAndReadEightAtATime) {
  // FormatNumber writes the shown digits as two halves, the low one of
  // eight; eight digits go through 16-bit and 8-bit lanes of a 64-bit word.
  // Each 4-digit lane of the low half takes every value from 0000 to 9999
  // here, against its neighbour going the other way, and the high half runs
  // up from its least value and down from its greatest.
  static_assert(kShownDigits > 8 && kShownDigits <= 16, "two halves, the low one of eight digits");
  std::uint64_t highEnd = 1;  // 10^(kShownDigits - 8)
  for (int k = 0; k < kShownDigits - 8; ++k) highEnd *= 10;
  const std::uint64_t highStart = highEnd / 10;
  for (std::uint64_t k = 0; k < 10'000; ++k) {
    const std::uint64_t low = k * 10'000 + (9'999 - k);
    const std::uint64_t step = k % (highEnd - highStart);
    for (const std::uint64_t high : {highStart + step, highEnd - 1 - step}) {
      const std::uint64_t n = high * 100'000'000 + low;  // kShownDigits digits
      const std::string text = std::to_string(n);
      ASSERT_EQ(text.size(), std::size_t{kShownDigits});
      ASSERT_EQ(FormatNumber(Extended(n)), text);
      ASSERT_EQ(ParseNumber(text), Extended(n)) << text;
    }
    const std::string eight = std::to_string(100'000'000 + low).substr(1);
    ASSERT_EQ(ParseNumber(eight), Extended(low)) << eight;
  }
}

TEST_F(ConversionPathsTest, ParseEveryDigitCountAroundNineteenWithAndWithoutPoint) {
  // 19 digits always fit 64 bits unchecked, 20 may; runs of 8 are read at once.
  for (int count = 1; count <= 40; ++count) {
    for (int k = 0; k < 60; ++k) {
      const std::string digits = Digits(count);
      const int point = Between(-1, count);  // -1: no point
      std::string text = point < 0 ? digits : digits.substr(0, point) + "." + digits.substr(point);
      if (k % 3 == 1) text += "E" + std::to_string(Between(-60, 60));
      if (k % 4 == 2) text = "-" + text;
      if (k % 7 == 3) text = "  " + text;
      ExpectParsesAsStepByStep(text);
      ExpectParsesAsStepByStep(text, ',');
      if (point >= 0) {
        text[text.find('.')] = ',';
        ExpectParsesAsStepByStep(text, ',');
      }
    }
  }
}

TEST_F(ConversionPathsTest, ParseMantissasAroundTwoToThe64) {
  // 18446744073709551615 is the largest 64-bit integer.
  for (const char* digits : {"18446744073709551609", "18446744073709551615", "18446744073709551616",
                             "18446744073709551619", "18446744073709551620", "99999999999999999999",
                             "10000000000000000000", "09999999999999999999"}) {
    for (const std::string suffix : {"", "0", "5", "E3", "E-3", "1E4910", "E-4950"}) {
      ExpectParsesAsStepByStep(digits + suffix);
      ExpectParsesAsStepByStep(std::string(digits).insert(3, ".") + suffix);
    }
  }
}

TEST_F(ConversionPathsTest, ParseScalesAroundWhereOverflowBecomesPossible) {
  // Up to scale 4913 (kSafeScale) a mantissa of up to 19 digits, below
  // 10^19, cannot overflow and no flag is read; from 4914 a large one does.
  for (int scale = 4890; scale <= 4935; ++scale) {
    for (int count = 1; count <= 22; ++count) {
      const std::string digits = std::to_string(Between(1, 9)) + Digits(count - 1);
      ExpectParsesAsStepByStep(digits + "E" + std::to_string(scale));
      ExpectParsesAsStepByStep(digits + "." + Digits(3) + "E" + std::to_string(scale + 3 - count));
      ExpectParsesAsStepByStep(std::string(count, '9') + "E" + std::to_string(scale));
    }
  }
}

TEST_F(ConversionPathsTest, ParseRandomDisplayTextsOverTheWholeRange) {
  for (int k = 0; k < 40000; ++k) {
    const int count = Between(1, 25);
    const std::string digits = std::to_string(Between(1, 9)) + Digits(count - 1);
    std::string text =
        digits.substr(0, 1) + "." + digits.substr(1) + "E" + std::to_string(Between(-5200, 5200));
    if (k % 2) text = "-" + text;
    ExpectParsesAsStepByStep(text);
  }
}

}  // namespace
}  // namespace tobrin
