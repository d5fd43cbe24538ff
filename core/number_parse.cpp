// Text -> Extended (ParseNumber), and the question the window asks of a
// text it shows: where is the number under the pointer (NumberAt).

#include "core/number_text.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/fpu.h"
#include "core/powers_of_ten.h"

namespace tobrin {

namespace {

static_assert(std::endian::native == std::endian::little,
              "digits are read eight at a time, the first in a word's lowest byte");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The separator doubles as a decimal point when reading, unless it already
// means something else in a number.
bool ActsAsPoint(char c, char separator) {
  return c == '.' || (c == separator && CanBeSeparator(c));
}

// Exponents are read with saturation: any exponent of this size already puts
// the scale beyond +-5120 whatever the fraction count (a text would need about
// 10^15 digits to pull it back), so the result is the one the true scale gives.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// Eight ASCII digits in one 64-bit word, first digit in the lowest byte,
// as their value: pairs, then quads, then the whole, one multiplication each.
std::uint32_t EightDigitsValue(std::uint64_t word) {
  word = (word & 0x0F0F0F0F0F0F0F0F) * (10 * 256 + 1) >> 8;
  word = (word & 0x00FF00FF00FF00FF) * (100 * 65536 + 1) >> 16;
  return static_cast<std::uint32_t>(
      (word & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1) >> 32);
}

// Whether all eight bytes of the word are "0" to "9".
bool EightDigits(std::uint64_t word) {
  return ((word & 0xF0F0F0F0F0F0F0F0) |
          (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
}

// Appends the digits from p up to the first other character or `end` to
// value, and returns where they stop. Callers pass at most 19 digits, which
// always fit.
const char* GatherDigits(const char* p, const char* end, std::uint64_t& value) {
  assert(end - p <= 19 && "19 digits fit in 64 bits; 20 may not");
  std::uint64_t v = value;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (!EightDigits(word)) break;
    v = v * 100'000'000 + EightDigitsValue(word);
    p += 8;
  }
  for (unsigned d; p != end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) {
    v = v * 10 + d;
  }
  value = v;
  return p;
}

constexpr std::uint64_t kMaxUint64 = std::numeric_limits<std::uint64_t>::max();

// Past the 19th mantissa digit, where the integer may no longer fit: exactly
// while it does, then one rounded Extended step per digit. Goes on from p,
// in the fraction when `point`, and counts the fraction digits it reads.
Extended GatherLongMantissa(const char*& p, const char* end, char separator, bool point,
                            std::uint64_t exact, std::int64_t& fraction) {
  Extended v = 0;
  bool rounding = false;
  for (; p != end; ++p) {
    const char c = *p;
    if (!IsDigit(c)) {
      if (point || !ActsAsPoint(c, separator)) break;
      point = true;
      continue;
    }
    const unsigned d = c - '0';
    if (rounding) {
      v = v * 10 + d;
    } else if (exact < kMaxUint64 / 10 || (exact == kMaxUint64 / 10 && d <= kMaxUint64 % 10)) {
      exact = exact * 10 + d;
    } else {
      rounding = true;
      v = static_cast<Extended>(exact);
      fpu::ClearFlags(v);
      v = v * 10 + d;
    }
    if (point) --fraction;
  }
  if (!rounding) return static_cast<Extended>(exact);
  // "1." followed by 4933 zeros overflows here although its value is 1.
  fpu::ThrowIfFaulted(v);
  return v;
}

// The end of the next `count` characters, or of the text if it is nearer.
const char* Limit(const char* p, const char* end, std::ptrdiff_t count) {
  return end - p > count ? p + count : end;
}

}  // namespace

Extended ParseNumber(std::string_view text, char separator) {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  // Most texts begin with their first digit.
  if (p != end && !IsDigit(*p)) {
    while (p != end && *p == ' ') ++p;
    if (p != end && (*p == '+' || *p == '-')) {
      negative = *p == '-';
      ++p;
    }
    // What the display shows as an infinity reads as one, also with keys
    // typed after it ("INF." after "INF" and the point key).
    if (end - p >= 3 && p[0] == 'I' && p[1] == 'N' && p[2] == 'F') {
      const Extended inf = std::numeric_limits<Extended>::infinity();
      return negative ? -inf : inf;
    }
  }

  // Mantissa. Up to 19 digits always fit a 64-bit integer, where v * 10 + d
  // is exact just as it is in the 64-bit significand: they are gathered
  // without a check, and a longer mantissa goes on from there below.
  std::uint64_t whole = 0;
  const char* const mantissaBegin = p;
  // Most whole parts are one digit: taken alone, it spares the next eight
  // bytes a look that would fail at the point.
  if (p != end && IsDigit(*p)) {
    whole = static_cast<unsigned char>(*p++) - '0';
    p = GatherDigits(p, Limit(p, end, 18), whole);
  }
  const std::ptrdiff_t wholeDigits = p - mantissaBegin;
  bool point = false;
  std::int64_t fraction = 0;
  if (p != end && ActsAsPoint(*p, separator)) {
    point = true;
    const char* const fractionBegin = ++p;
    p = GatherDigits(p, Limit(p, end, 19 - wholeDigits), whole);
    fraction = -(p - fractionBegin);
  }
  bool consumed = p != mantissaBegin;

  Extended v;
  bool mayOverflow = false;
  if (p == end || !IsDigit(*p)) [[likely]] {
    v = static_cast<Extended>(whole);
  } else {
    // Every fraction digit counts, however many: the scale it feeds
    // saturates, so 300 zeros after the point followed by a 1 read as 1E-301.
    v = GatherLongMantissa(p, end, separator, point, whole, fraction);
    mayOverflow = true;
  }

  // Exponent part: kept only when it has at least one digit; "1E" and "1E+"
  // read as "1".
  std::int64_t exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    const char* q = p + 1;
    bool exponentNegative = false;
    if (q != end && (*q == '+' || *q == '-')) {
      exponentNegative = *q == '-';
      ++q;
    }
    if (q != end && IsDigit(*q)) {
      for (; q != end && IsDigit(*q); ++q) {
        if (exponent < kExponentCap) exponent = exponent * 10 + (*q - '0');
      }
      if (exponentNegative) exponent = -exponent;
      consumed = true;
    }
  }
  // A sign with nothing after it is not a number: "-" and "-x" read as +0.
  if (!consumed) return 0;

  // A mantissa of up to 19 digits is below 10^19, and 10^19 * 10^4913 is
  // still below the largest Extended, 1.19E4932: scaling it up that far
  // cannot overflow. Only a longer mantissa or a larger scale needs the
  // flags read.
  constexpr std::int64_t kSafeScale = 4913;
  static_assert(19 + kSafeScale <= 4932, "10^19 * 10^kSafeScale must stay below 1.19E4932");
  const std::int64_t scale = exponent + fraction;
  if (scale < 0 && scale > -32) {
    // A fraction such as "0.5": one division, the commonest scaling.
    DivideBySmallPowerOfTen(v, static_cast<std::uint32_t>(-scale));
  } else if (scale == 0) {
    // An integer: nothing to scale.
  } else if (scale > -kScaleLimit && (scale < 0 || (scale <= kSafeScale && !mayOverflow))) {
    // No flags to read: dividing cannot overflow, underflow is silent, and
    // a short mantissa scaled up this far stays finite.
    v = ScaleByPowerOfTen(v, static_cast<std::int32_t>(scale));
  } else if (scale >= kScaleLimit) {
    v = std::numeric_limits<Extended>::infinity();
  } else if (scale <= -kScaleLimit) {
    v = 0;
  } else {
    fpu::ClearFlags(v);
    v = ScaleByPowerOfTen(v, static_cast<std::int32_t>(scale));
    fpu::ThrowIfFaulted(v);
  }
  return negative ? -v : v;
}

TextSpan NumberAt(std::string_view text, std::size_t position) {
  const auto isDigit = [&](std::size_t k) {
    return k < text.size() && text[k] >= '0' && text[k] <= '9';
  };
  const auto inNumber = [&](std::size_t k) {
    if (k >= text.size()) return false;
    const char c = text[k];
    if (isDigit(k) || c == '.' || c == ',' || c == 'E' || c == 'I' || c == 'N' || c == 'F' ||
        c == 'A') {
      return true;
    }
    // An exponent's sign: "E-7".
    return (c == '-' || c == '+') && k > 0 && text[k - 1] == 'E' && isDigit(k + 1);
  };
  const auto isSign = [&](std::size_t k) {
    return text[k] == '-' &&
           (k == 0 || std::string_view("+-*/=").find(text[k - 1]) != std::string_view::npos);
  };
  std::size_t at = position;
  if (at < text.size() && isSign(at) && inNumber(at + 1)) ++at;  // on the sign itself
  if (!inNumber(at)) {
    if (at == 0 || !inNumber(at - 1)) return {position, 0};
    --at;
  }
  std::size_t start = at;
  while (start > 0 && inNumber(start - 1)) --start;
  std::size_t end = at + 1;
  while (inNumber(end)) ++end;
  if (start > 0 && isSign(start - 1)) --start;
  return {start, end - start};
}

}  // namespace tobrin
