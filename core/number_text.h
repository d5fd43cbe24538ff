#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "core/extended.h"

namespace tobrin {

// The decimal separator is always passed in, as the caller's (the window's
// calculator holds the one its window gives it); nothing here reads a
// process-wide setting. "." is the default, as in the C locale.

// Text -> Extended. Digits are gathered first (exactly, up to 19 of them) and
// scaled by a power of ten once at the end; a "-" sign is applied last. "."
// is always a point, and so is `separator`.
//   ""        -> +0            " 12"    -> 12        "-0"   -> -0
//   "0.1"     -> the extended nearest to 0.1          "E5"   -> 0
//   "1E6000"  -> +inf          "1E-6000" -> +0 (scales of 5120 or more saturate)
//   "1E4933"  -> throws EOverflow (the only fault a text can cause)
// Texts outside the grammar still give a number, so that everything the
// calculator writes reads back as what it shows:
//   "2,5", ','  -> 2.5
//   "INF", "-INF" -> the infinities, also with anything after them: "INF." -> +inf
//   "1.5."    -> 1.5, "12x" -> 12: the longest leading part that is a number
//   "x", "-"  -> +0
Extended ParseNumber(std::string_view text, char separator = '.');

// Where a number lies in a text the calculator wrote (the display, a tape
// line), for selecting it whole: the run around `position` of digits, points,
// "E" with its exponent's sign, and "INF"/"NAN", with a "-" before it that is
// a sign rather than a subtraction (at the start, or after "+-*/="). The
// character at `position` is looked at first, then the one before it, so a
// position just past a number's end still finds it. {position, 0} if neither
// is part of a number.
//   "1/7=0.142857142857143", 6 -> {4, 17}     "5-3=2", 2 -> {2, 1}
//   "3--2=5", 3 -> {2, 2}    "-2.5E-7", 0 -> {0, 7}    "*=", 1 -> {1, 0}
struct TextSpan {
  std::size_t start;
  std::size_t length;
};
TextSpan NumberAt(std::string_view text, std::size_t position);

// How many significant digits the calculator shows. Every place in the
// program built for this count checks it with a static_assert, so a change
// fails to compile there: the digit split and the rounding in
// number_format.cpp, the pi and e texts, the display's room in the window.
// The tests' step-by-step oracle (conversion_paths_test.cpp) and exact model
// (reference_model.py, which reads it from this file) follow it.
inline constexpr int kShownDigits = 15;
// The longest text FormatNumber writes: a sign, the digits, the separator,
// "E-" and the four digits of an exponent down to -4932, the least normal
// number's (a subnormal is written "0").
inline constexpr int kLongestNumberText = 1 + kShownDigits + 1 + 2 + 4;

// FormatNumber's text, held in place: formatting allocates nothing, and the
// text goes wherever a std::string_view does (std::string(text) copies it).
class NumberText {
 public:
  std::string_view view() const { return {text_, size_}; }
  operator std::string_view() const { return view(); }
  std::size_t size() const { return size_; }

  friend bool operator==(const NumberText& a, std::string_view b) { return a.view() == b; }

 private:
  friend NumberText FormatNumber(Extended v, char separator);
  // The writer copies 16 bytes at a time and may run that far past the end.
  char text_[kLongestNumberText + 16];
  std::uint8_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const NumberText& text);

// Extended -> the general format with at most 15 significant digits:
//   2.5 -> "2.5"    1E14 -> "100000000000000"    1E15 -> "1E15"
//   0.0001 -> "0.0001"    0.00001 -> "1E-5"    -0 and subnormals -> "0"
//   +-inf -> "INF", "-INF"    NaN -> "NAN"
// The point is written as `separator`.
//
// The display's rounding rule, the one every copy of it (the fast and slow
// paths here, the step-by-step check in the tests, tests/reference_model.py)
// follows:
//   1. E is the decimal exponent with |v| = 0.d1d2... * 10^E, d1 != 0.
//   2. D is |v| * 10^(18 - E) rounded to an integer, in two roundings: the
//      scaling is one Extended multiplication or division by the nearest
//      Extended to 10^(18 - E) (exact up to 10^27), rounded to 64 bits with
//      ties to even; that product is then rounded to an integer, ties to
//      even. If the product reaches 10^18, E grows by one and D is taken
//      again; if D rounds up to 10^18, D is 10^17 and E grows by one.
//   3. D's first 15 digits are rounded half up on the 16th digit alone; the
//      17th and 18th play no part ("1.2345678901234549" -> "1.23456789012345").
//   4. Trailing zeros go; E from -3 to 15 is written positionally
//      ("0.0001", "100000000000000"), any other E as "d.dddE+-x" with E - 1.
NumberText FormatNumber(Extended v, char separator = '.');

// Whether `c` can be a decimal separator: not a character that already means
// something in a number (a digit, "E", "e", "+", "-" or a space).
bool CanBeSeparator(char c);

// The user's locale's decimal separator if it is one byte, else ".".
char ReadSystemDecimalSeparator();

}  // namespace tobrin
