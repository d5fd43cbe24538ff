#include "core/number_text.h"

#include <array>
#include <bit>
#include <cassert>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <langinfo.h>
#include <locale.h>
#endif

#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/powers_of_ten.h"
#include "core/uint128.h"

namespace tobrin {

namespace {

static_assert(std::endian::native == std::endian::little,
              "digits are read and written eight at a time, the first in a word's lowest byte");

char g_separator = '.';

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
  return static_cast<std::uint32_t>((word & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1) >> 32);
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

Extended ParseNumber(std::string_view text) {
  const char separator = g_separator;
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

namespace {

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
int TrailingZeroDigits(std::uint64_t word) {
  return std::countl_zero(word ^ kEightZeros) / 8;
}

// D and E of the format's step 3: the 18-digit integer D and the decimal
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
  if (rest > half || (rest == half && (significand & 1))) {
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
  return whole + (rest > half || (rest == half && (whole & 1)));
}

constexpr std::uint64_t kTenToThe18 = 1'000'000'000'000'000'000;

EighteenDigits EighteenDigitsOf(Extended v, bool negative, int binaryExponent,
                                std::uint64_t significand) {
  // E is one of two neighbours of this estimate from the binary exponent;
  // scaling to 18 digits tells which. Near a power of ten the two
  // candidates can disagree on the exact value, but then both scale to
  // within half a unit of 10^17 and give the same D.
  int e = static_cast<int>((std::int64_t{binaryExponent} * 1292913986) >> 32) + 1;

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
    const std::uint64_t digits = RoundToInteger(scaled);
    if (digits < kTenToThe18) return {digits, e};
    // Rounded up to 10^18: its tenth is exactly 10^17.
    return {kTenToThe18 / 10, e + 1};
  }

  const Extended magnitude = negative ? -v : v;
  Extended scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  if (scaled >= Extended(kTenToThe18)) {
    ++e;
    scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  }
  std::int64_t digits = RoundToInt64(scaled);  // ties to even
  if (digits >= static_cast<std::int64_t>(kTenToThe18)) {
    digits = RoundToInt64(Extended(digits) / 10);
    ++e;
  }
  return {static_cast<std::uint64_t>(digits), e};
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

  const auto [digits18, e] = EighteenDigitsOf(v, negative, biased - 16383, significand);

  // D's first 7 and next 8 digits, worked out side by side, rounded to 15
  // digits half up on the 16th digit alone (the 17th and 18th play no part).
  auto high = static_cast<std::uint32_t>(digits18 / 100'000'000'000);
  const std::uint64_t thousands = digits18 / 1000;
  auto low = static_cast<std::uint32_t>(thousands - std::uint64_t{high} * 100'000'000);
  int exponent = e;
  if (digits18 - thousands * 1000 >= 500 && ++low == 100'000'000) {
    low = 0;
    if (++high == 10'000'000) {
      high = 1'000'000;
      ++exponent;
    }
  }
  const std::uint64_t highWord = EightDigitsLittleEndian(high);
  const std::uint64_t lowWord = EightDigitsLittleEndian(low);
  // The digits are followed by more "0"s, so that every copy below can take
  // 16 bytes whatever the count: fewer branches than exact lengths.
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
    // |shown| <= 4932: at most four digits.
    const auto a = static_cast<std::uint32_t>(shown);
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

NumberText FormatNumber(Extended v) { return FormatNumber(v, g_separator); }

NumberText FormatNumber(Extended v, char separator) {
  NumberText text;
  text.size_ = static_cast<std::uint8_t>(FormatInto(text.text_, v, separator));
  return text;
}

std::ostream& operator<<(std::ostream& out, const NumberText& text) { return out << text.view(); }

char DecimalSeparator() { return g_separator; }

void SetDecimalSeparator(char separator) { g_separator = separator; }

bool CanBeSeparator(char c) {
  return !IsDigit(c) && c != '+' && c != '-' && c != 'E' && c != 'e' && c != ' ';
}

bool IsNumberText(std::string_view text, char separator) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = digits();
  if (i < text.size() && (text[i] == '.' || text[i] == separator)) {
    ++i;
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

TextSpan NumberAt(std::string_view text, std::size_t position) {
  const auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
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
    return text[k] == '-' && (k == 0 || std::string_view("+-*/=").find(text[k - 1]) !=
                                            std::string_view::npos);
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

char ReadSystemDecimalSeparator() {
  char separator = '.';
#if defined(_WIN32)
  // The user's own setting; a separator of more than one UTF-16 unit, or
  // one beyond ASCII, gives ".".
  wchar_t text[4] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 4) == 2 && text[0] < 0x80) {
    separator = static_cast<char>(text[0]);
  }
#elif defined(__unix__) || defined(__APPLE__)
  // A private locale object: the C library's global locale, which printf and
  // friends use, stays as it is.
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale != static_cast<locale_t>(0)) {
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    if (radix && radix[0] != '\0' && radix[1] == '\0') separator = radix[0];
    freelocale(locale);
  }
#endif
  return separator;
}

}  // namespace tobrin
