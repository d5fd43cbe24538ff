#include "core/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <langinfo.h>
#include <locale.h>
#endif

#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/powers_of_ten.h"

namespace tobrin {

namespace {

char g_separator = '.';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The separator doubles as a decimal point when reading, unless it already
// means something else in a number.
bool ActsAsPoint(char c, char separator) {
  if (c == '.') return true;
  return c == separator && !IsDigit(c) && c != '+' && c != '-' && c != 'E' &&
         c != 'e' && c != ' ';
}

// Exponents are read with saturation: any exponent of this size already puts
// the scale beyond +-5120 whatever the fraction count (a text would need about
// 10^15 digits to pull it back), so the result is the one the true scale gives.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

}  // namespace

Extended ParseNumber(std::string_view text) {
  const char separator = g_separator;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // What the display shows as an infinity reads as one, also with keys
  // typed after it ("INF." after "INF" and the point key).
  if (text.substr(i).starts_with("INF")) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    return negative ? -inf : inf;
  }

  // Mantissa. Up to 19 digits fit a 64-bit integer, where v * 10 + d is exact
  // just as it is in the 64-bit significand; past that, each step is rounded.
  std::uint64_t whole = 0;
  Extended v = 0;
  bool rounding = false;
  // Every fraction digit counts, however many: the count is a 64-bit integer
  // and the scale it feeds saturates, so 300 zeros after the point followed
  // by a 1 read as 1E-301.
  std::int64_t fraction = 0;
  bool point = false;
  bool consumed = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      const unsigned d = c - '0';
      if (!rounding) {
        if (whole <= (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
          whole = whole * 10 + d;
        } else {
          rounding = true;
          v = static_cast<Extended>(whole);
          fpu::ClearFlags(v);
          v = v * 10 + d;
        }
      } else {
        v = v * 10 + d;
      }
      if (point) --fraction;
    } else if (!point && ActsAsPoint(c, separator)) {
      point = true;
    } else {
      break;
    }
    consumed = true;
  }
  if (rounding) {
    // "1." followed by 4933 zeros overflows here although its value is 1.
    fpu::ThrowIfFaulted(v);
  } else {
    v = static_cast<Extended>(whole);
  }

  // Exponent part: kept only when it has at least one digit; "1E" and "1E+"
  // read as "1".
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    bool exponentNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      exponentNegative = text[j] == '-';
      ++j;
    }
    if (j < n && IsDigit(text[j])) {
      for (; j < n && IsDigit(text[j]); ++j) {
        if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
      }
      if (exponentNegative) exponent = -exponent;
      consumed = true;
    }
  }
  // A sign with nothing after it is not a number: "-" and "-x" read as +0.
  if (!consumed) return 0;

  const std::int64_t scale = exponent + fraction;
  if (scale >= kScaleLimit) {
    v = std::numeric_limits<Extended>::infinity();
  } else if (scale <= -kScaleLimit) {
    v = 0;
  } else if (scale > 0) {
    fpu::ClearFlags(v);
    v = ScaleByPowerOfTen(v, static_cast<std::int32_t>(scale));
    fpu::ThrowIfFaulted(v);
  } else if (scale < 0) {
    // Dividing by powers of ten cannot overflow and underflow is silent:
    // nothing to check, which keeps the common "0.5" path fast.
    v = ScaleByPowerOfTen(v, static_cast<std::int32_t>(scale));
  }
  return negative ? -v : v;
}

std::string FormatNumber(Extended v) { return FormatNumber(v, g_separator); }

std::string FormatNumber(Extended v, char separator) {
  const ExtendedBits bits = BitsOf(v);
  const bool negative = bits.negative;
  const int biased = bits.biasedExponent;
  const std::uint64_t significand = bits.significand;

  if (biased == 0) return "0";  // zeros of both signs and every subnormal
  constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  if (biased == 0x7FFF) {
    if (significand == kLeadingBit) return negative ? "-INF" : "INF";
    return "NAN";
  }
  // An unnormal (leading bit clear) is an invalid operand to the x87.
  if (!(significand & kLeadingBit)) return "NAN";

  // E is the decimal exponent with |v| = 0.d1d2... * 10^E. From the binary
  // exponent it is one of two neighbours; scaling to 18 digits tells which.
  // Near a power of ten the two candidates can disagree on the exact value,
  // but then both scale to within half a unit of 10^17 and give the same D.
  const Extended magnitude = negative ? -v : v;
  const std::int64_t binaryExponent = biased - 16383;
  int e = static_cast<int>((binaryExponent * 1292913986) >> 32) + 1;
  Extended scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  if (scaled >= Extended(1'000'000'000'000'000'000)) {
    ++e;
    scaled = ScaleByPowerOfTen(magnitude, 18 - e);
  }
  std::int64_t digits18 = RoundToInt64(scaled);  // ties to even
  if (digits18 >= 1'000'000'000'000'000'000) {
    digits18 = RoundToInt64(Extended(digits18) / 10);
    ++e;
  }

  // Round to 15 digits half up on the 16th digit alone.
  std::uint64_t digits = static_cast<std::uint64_t>(digits18) / 1000;
  if ((digits18 / 100) % 10 >= 5) {
    ++digits;
    if (digits == 1'000'000'000'000'000) {
      digits = 100'000'000'000'000;
      ++e;
    }
  }
  char d[15];
  int count = 15;
  for (int k = 14; k >= 0; --k) {
    d[k] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  while (count > 1 && d[count - 1] == '0') --count;

  char out[32];
  int o = 0;
  if (negative) out[o++] = '-';
  if (e > 15 || e < -3) {
    out[o++] = d[0];
    if (count > 1) {
      out[o++] = separator;
      for (int k = 1; k < count; ++k) out[o++] = d[k];
    }
    out[o++] = 'E';
    int shown = e - 1;
    if (shown < 0) {
      out[o++] = '-';
      shown = -shown;
    }
    char exp[8];
    int len = 0;
    do {
      exp[len++] = static_cast<char>('0' + shown % 10);
      shown /= 10;
    } while (shown);
    while (len) out[o++] = exp[--len];
  } else if (e > 0) {
    for (int k = 0; k < e; ++k) out[o++] = k < count ? d[k] : '0';
    if (count > e) {
      out[o++] = separator;
      for (int k = e; k < count; ++k) out[o++] = d[k];
    }
  } else {
    out[o++] = '0';
    out[o++] = separator;
    for (int k = 0; k < -e; ++k) out[o++] = '0';
    for (int k = 0; k < count; ++k) out[o++] = d[k];
  }
  return std::string(out, o);
}

char DecimalSeparator() { return g_separator; }

void SetDecimalSeparator(char separator) { g_separator = separator; }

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
