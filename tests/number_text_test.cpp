#include "core/number_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/extended_bits.h"
#include "core/faults.h"
#include "core/fpu.h"
#include "core/pasted_number.h"
#include "core/powers_of_ten.h"
#if defined(__unix__)
#include "tests/test_environment.h"  // the locale tests, which need LOCPATH
#endif

namespace tobrin {
namespace {

// The two aliases below give parsing and formatting separate suite names in the test report while
// sharing this one set-up.
class SeparatorTest : public ::testing::Test {
 protected:
  // Runs before each test of both suites, so that no test starts from the FPU state another one
  // left behind.
  void SetUp() override { fpu::Init(); }
};

using ParseNumberTest = SeparatorTest;
using FormatNumberTest = SeparatorTest;

// n must not be negative: the cast would turn -1 into the largest size_t and the string
// constructor would throw.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

struct ParseRow {
  // Owned, not a pointer, because some rows are concatenated while the table is built and a
  // pointer into the temporary would dangle.
  std::string text;
  // Sign and exponent in the first four digits, the significand with its explicit leading bit in
  // the other sixteen. For 7 = 1.75 * 2^2 the exponent is 16383 + 2 = 4001 in hex and the
  // significand starts with E, binary 1110.
  const char* hex;
  const char* reason;
};

TEST_F(ParseNumberTest, TextsGiveExactBitPatterns) {
  // clang-format off
  const ParseRow rows[] = {
      {"", "00000000000000000000", "the empty display reads as 0"},
      {"7", "4001E000000000000000", "one digit"},
      {"007", "4001E000000000000000", "leading zeros"},
      {" 12", "4002C000000000000000", "leading spaces are skipped"},
      {"0.", "00000000000000000000", "point with no fraction"},
      {".", "00000000000000000000", "a lone point is a number"},
      {"E5", "00000000000000000000", "empty mantissa with exponent"},
      {"5.", "4001A000000000000000", "trailing point"},
      {".5", "3FFE8000000000000000", "no whole part"},
      {"-2.5", "C000A000000000000000", "negative"},
      {"+2.5", "4000A000000000000000", "explicit plus"},
      {"-0", "80000000000000000000", "sign applied last: negative zero"},
      {"-.", "80000000000000000000", "negative zero from a lone point"},
      {"0.1", "3FFBCCCCCCCCCCCCCCCD", "one rounded division of 1 by 10"},
      {"1e3", "4008FA00000000000000", "lower-case exponent"},
      {"1E+3", "4008FA00000000000000", "signed exponent"},
      {"1.5E-75", "3F06ADB0298A56AE1212", "15 / 1E12 / 1E64"},
      {"18446744073709551615", "403EFFFFFFFFFFFFFFFF", "2^64-1: the widest exact gathering"},
      {"18446744073709551616", "403F8000000000000000", "first digit step that rounds"},
      {"12345678901234567890", "403EAB54A98CEB1F0AD2", "20 digits, last step rounded"},
      {"1E4932", "7FFED72CB2A95C7EF6CD", "close to the largest value"},
      {"1E6000", "7FFF8000000000000000", "scale >= 5120 saturates to infinity"},
      {"-1E6000", "FFFF8000000000000000", "negative infinity"},
      {"1E-6000", "00000000000000000000", "scale <= -5120 saturates to zero"},
      {"1E-4951", "00000000000000000000", "below half the smallest subnormal"},
      {"1E-4950", "00000000000000000003", "gradual underflow, no fault"},
      {"1." + Repeat('0', 4932), "3FFF8000000000000000", "4933 digits still fit"},
  };
  // clang-format on
  for (const ParseRow& row : rows) {
    SCOPED_TRACE(row.reason);
    // Some rows are nearly five thousand characters long; forty are enough to recognise one.
    // Starting at 0 also works for the empty text.
    SCOPED_TRACE(row.text.substr(0, 40));
    // Compares bits, not values: 0 == -0 would hold numerically and hide a lost sign, and a
    // last-bit rounding error is easier to see in hex.
    EXPECT_EQ(ToHex(ParseNumber(row.text)), row.hex);
  }
}

TEST_F(ParseNumberTest, OverflowIsTheOnlyFault) {
  // clang-format off
  const std::string rows[] = {
      "1E4933",                 // beyond the range while scaling
      "-1E4933",                // the sign is applied after the fault
      "1." + Repeat('0', 4933), // gathering the digits overflows although the value is 1
      "1" + Repeat('0', 4933) + "E-6000",  // the digits overflow before the scale saturates
  };
  // clang-format on
  for (const std::string& text : rows) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_THROW(ParseNumber(text), EOverflow);
    // The call above has just faulted; the next text must start from a fresh FPU state, or its
    // result could come from this row.
    fpu::Init();
  }
}

// Up to the safe scale, a mantissa of 19 digits is scaled without looking
// for overflow; one past it, the same mantissa overflows and must be found.
TEST_F(ParseNumberTest, BothSidesOfTheSafeScale) {
  // 10^19 - 1 is below 2^64, about 1.84 * 10^19, so all nineteen digits gather without rounding
  // and only the scaling is under test.
  const std::string nines = Repeat('9', 19);
  const Extended below = ParseNumber(nines + "E4913");  // 9.99...E4931
  // Bracketing the value is enough here: an overflow that went unnoticed would give infinity and
  // fail the second comparison.
  EXPECT_GT(below, ParseNumber("9E4931"));
  EXPECT_LT(below, ParseNumber("1E4932"));
  // The largest Extended is about 1.19E4932, so 9.99...E4932 lies beyond it although the scale
  // grew by only one.
  EXPECT_THROW(ParseNumber(nines + "E4914"), EOverflow);  // 9.99...E4932
  fpu::Init();
}

struct OutsideRow {
  std::string text;
  // Written with "." whatever the row's separator is, because it is parsed with the default one.
  std::string sameAs;  // a text in the grammar with the value expected
  char separator;
};

TEST_F(ParseNumberTest, TextsOutsideTheGrammarReadTheirLongestNumber) {
  // clang-format off
  const OutsideRow rows[] = {
      {"2,5", "2.5", ','},               // what FormatNumber writes under ","
      {"1,5E-6", "1.5E-6", ','},
      {"2,5", "2", '.'},                 // "," is no point when it is not the separator
      {"1.5.", "1.5", '.'},              // a second point from the point key
      {"3.14159265358979.2", "3.14159265358979", '.'},
      {"12x", "12", '.'},
      {"1E", "1", '.'},                  // an exponent needs a digit
      {"1e+", "1", '.'},
      {"1 ", "1", '.'},                  // trailing space
      {"x", "0", '.'},
      {"-", "0", '.'},                   // a sign alone is +0, not -0
      {"  ", "0", '.'},
      {"NAN", "0", '.'},
      {"1E99999999999999999999", "1E6000", '.'},    // ten or more exponent digits saturate
      {"1E-99999999999999999999", "1E-6000", '.'},
      {"0." + Repeat('0', 300) + "1", "1E-301", '.'},  // every fraction digit counts
      {"0." + Repeat('0', 200) + "1E250", "1E49", '.'},
  };
  // clang-format on
  for (const OutsideRow& row : rows) {
    SCOPED_TRACE(row.text.substr(0, 40));
    // Both sides go through ParseNumber, so this shows that the two texts agree; the exact bits of
    // plain numbers are pinned by the table of bit patterns. Comparing hex keeps +0 and -0 apart
    // for the lone sign.
    EXPECT_EQ(ToHex(ParseNumber(row.text, row.separator)), ToHex(ParseNumber(row.sameAs)));
  }
}

// An infinity is recognised only where a number could begin, after spaces and a sign, and whatever
// follows INF is ignored. In "1INF" the digit comes first, so the result is 1.
TEST_F(ParseNumberTest, InfinityTextsReadAsTheInfinityTheyShow) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const struct {
    const char* text;
    Extended value;
    // clang-format off
  } rows[] = {
      {"INF", inf},
      {"-INF", -inf},
      {"INF5", inf},       // a digit typed after the shown infinity
      {"-INF.", -inf},     // the point key after "-INF"
      {"-INF.25", -inf},
      {" +INF", inf},
      {"INFINITY", inf},
      {"IN", 0},           // not the start of an infinity
      {"xINF", 0},
      {"1INF", 1},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ToHex(ParseNumber(row.text)), ToHex(row.value));
  }
}

TEST_F(ParseNumberTest, SeparatorThatMeansSomethingElseIsNotAPoint) {
  // If the digit were taken as the point, this would read as 1.3.
  EXPECT_EQ(ParseNumber("153", '5'), 153);
  // Likewise "E" has to stay the exponent mark: as a point it would give 1.3 instead of 1000.
  EXPECT_EQ(ParseNumber("1E3", 'E'), 1000);
}

// A pasted number as people in a locale write it, read into the plain form
// ParseNumber takes; anything that is not exactly one number is refused
// (nullptr) rather than guessed.
// A refused paste says why and what would be taken (the refusal said only
// "is not one number", which sent users to guess).
TEST(ReadPastedNumber, WhyATextIsNotOneNumber) {
  using Kind = PasteHint::Kind;
  const struct {
    const char* text;
    char separator;
    Kind kind;
    const char* number;
    // clang-format off
  } rows[] = {
      {"19%", ',', Kind::kPercentage, "19"},
      {"7,5%", ',', Kind::kPercentage, "7.5"},
      {"7,5 % ", ',', Kind::kPercentage, "7.5"},
      {"7.5%", '.', Kind::kPercentage, "7.5"},
      {"7,5%", '.', Kind::kPercentage, "7.5"},       // a "," locale's percentage under "."
      {"$1,234.50", ',', Kind::kOtherLocale, "1234.50"},
      {"$1,234.50", '.', Kind::kNotANumber, ""},     // a number here: not refused at all
      {"1,5E+03", '.', Kind::kOtherLocale, "1.5E03"},
      {"12.5", ',', Kind::kOtherLocale, "12.5"},     // "." groups under ","
      {"four", '.', Kind::kNotANumber, ""},
      {"1 2", ',', Kind::kNotANumber, ""},
      {"%", '.', Kind::kNotANumber, ""},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " under " + row.separator);
    const bool refused = !ReadPastedNumber(row.text, row.separator);
    const PasteHint hint = WhyNotOneNumber(row.text, row.separator);
    if (refused) {
      EXPECT_EQ(hint.kind, row.kind);
      EXPECT_EQ(hint.number, row.number);
    } else {
      EXPECT_EQ(row.kind, Kind::kNotANumber) << "a number here is taken, not explained";
    }
  }
}

TEST(ReadPastedNumber, OneNumberAsPeopleWriteIt) {
  const struct {
    const char* text;
    char separator;
    const char* number;
    const char* reason;
    // clang-format off
  } rows[] = {
      {"12.5", '.', "12.5", "point"},
      {"-.5", '.', "-.5", "sign, no whole part"},
      {"+3", '.', "3", "explicit plus"},
      {"5.", '.', "5.", "trailing point"},
      {"9.99E4000", '.', "9.99E4000", "beyond the range is still a number; Paste faults on it"},
      {"1e-5", '.', "1E-5", "lower-case exponent with a sign"},
      {" \t12.50\r\n", '.', "12.50", "blanks and line ends around it"},
      {"\xEF\xBB\xBF" "42", '.', "42", "a byte-order mark"},
      {"2,5", ',', "2.5", "the display's separator"},
      {"1,234.56", '.', "1234.56", "the locale's grouping"},
      {"1,234,567", '.', "1234567", ""},
      {"1.234,56", ',', "1234.56", "the locale's grouping under \",\""},
      {"1.000", ',', "1000", "a thousand, not one"},
      {"1.000.000", ',', "1000000", ""},
      {"1 234,56", ',', "1234.56", "a space groups in any locale"},
      {"1 234.5", '.', "1234.5", ""},
      {"1\xC2\xA0" "234,5", ',', "1234.5", "no-break space"},
      {"1\xE2\x80\xAF" "234,5", ',', "1234.5", "narrow no-break space"},
      {"12,50 \xE2\x82\xAC", ',', "12.50", "euro after, with a space"},
      {"\xE2\x82\xAC 12,50", ',', "12.50", "euro before, with a space"},
      {"12,50\xE2\x82\xAC", ',', "12.50", "euro after, no space"},
      {"$12.50", '.', "12.50", "dollar before"},
      {"-$5", '.', "-5", "sign before the currency"},
      {"$-5", '.', "-5", "sign after the currency"},
      {"\xC2\xA3" "1,299.99", '.', "1299.99", "pound"},
      {"\xE2\x88\x92" "3", '.', "-3", "the typeset minus sign"},
      // A spreadsheet's negatives; they were refused, and the peers pasted +1234,56.
      {"(1.234,56)", ',', "-1234.56", "an accounting negative"},
      {"(1,234.56)", '.', "-1234.56", ""},
      {"1234,56-", ',', "-1234.56", "a trailing minus"},
      {"1.234,56 -", ',', "-1234.56", "a trailing minus after a blank"},
      {"($5)", '.', "-5", "currency inside the parentheses"},
      {"( 12,5 \xE2\x82\xAC )", ',', "-12.5", "blanks inside"},
      {"1234,56\xE2\x88\x92", ',', "-1234.56", "a typeset minus after"},
      {"(-5)", '.', nullptr, "two signs"},
      {"-5-", '.', nullptr, ""},
      {"(5", '.', nullptr, "a parenthesis alone"},
      {"5)", '.', nullptr, ""},
      {"()", '.', nullptr, "nothing inside"},
      {"-", '.', nullptr, "a sign alone"},
      {"1E5-", '.', nullptr, "a minus after an exponent may be a mistyped 1E-5"},
      {"1;5", ';', "1.5", "another separator"},
      {"1.5", ';', "1.5", "\".\" is a point where it groups nothing"},
      {"12.5", ',', nullptr, "\".\" groups under \",\": a group needs three digits"},
      {"1.00", ',', nullptr, ""},
      {"1.2345", ',', nullptr, ""},
      {"1,2", '.', nullptr, "\",\" groups under \".\""},
      {"2,5", '.', nullptr, ""},
      {"1234,567", '.', nullptr, "a first group of more than three digits"},
      {"1,234 567", '.', nullptr, "two kinds of grouping"},
      {"1.234,5", '.', nullptr, "\",\" after the point"},
      {"1 2", '.', nullptr, "two numbers"},
      {"12 34", '.', nullptr, ""},
      {"$12 \xE2\x82\xAC", '.', nullptr, "two currency signs"},
      {"\xE2\x82\xAC", '.', nullptr, "a currency sign alone"},
      {"12 EUR", '.', nullptr, "words"},
      {"", '.', nullptr, "empty"},
      {" ", '.', nullptr, "blank"},
      {".", '.', nullptr, "no digit"},
      {"-", '.', nullptr, "a sign alone"},
      {"1.2.3", '.', nullptr, "two points"},
      {"E5", '.', nullptr, "no mantissa"},
      {"5E", '.', nullptr, "no exponent digits"},
      {"5E+", '.', nullptr, "a sign without exponent digits"},
      {"--1", '.', nullptr, "two signs"},
      {"INF", '.', nullptr, "not something a person types"},
      {"12abc", '.', nullptr, "trailing text"},
      {"0x10", '.', nullptr, "hex"},
      {"1\xFF" "2", '.', nullptr, "not UTF-8"},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " under " + row.separator + ": " + row.reason);
    const std::optional<std::string> number = ReadPastedNumber(row.text, row.separator);
    EXPECT_EQ(number, row.number ? std::optional<std::string>(row.number) : std::nullopt);
  }
}

TEST(QuotedForMessage, ShortPrintableAndWholeCharacters) {
  EXPECT_EQ(QuotedForMessage("four"), "\"four\"");
  EXPECT_EQ(QuotedForMessage("12\n34\t5"), "\"12 34 5\"");
  EXPECT_EQ(QuotedForMessage("\x1B[2J"), "\" [2J\"");  // no terminal escapes
  EXPECT_EQ(QuotedForMessage("abcdef", 4), "\"abcd\xE2\x80\xA6\"");
  // Cut after four characters, not four bytes: the euro sign stays whole.
  EXPECT_EQ(QuotedForMessage("1\xE2\x82\xAC"
                             "2345",
                             4),
            "\"1\xE2\x82\xAC"
            "23\xE2\x80\xA6\"");
  EXPECT_EQ(QuotedForMessage("a\xFF"), "\"a\xEF\xBF\xBD\"");
}

TEST(NumberAt, TheWholeNumberUnderThePointer) {
  const struct {
    const char* text;
    // A byte offset from 0 that may equal the length of the text: 21 in the second row is one past
    // the last digit and still finds the number ending there.
    std::size_t position;
    // Start and length. In "3--2=5" the first minus follows a digit and subtracts, the second
    // follows an operator and is a sign, so offset 3 gives {2, 2}, the text "-2". Where there is
    // no number the length is 0 and the start is the offset asked for.
    TextSpan span;
    const char* reason;
    // clang-format off
  } rows[] = {
      {"1/7=0.142857142857143", 6, {4, 17}, "across the point"},
      {"1/7=0.142857142857143", 21, {4, 17}, "just past the end"},
      {"1/7=0.142857142857143", 0, {0, 1}, "the first operand"},
      {"246.9", 1, {0, 5}, "the display"},
      {"-0.142857142857143", 5, {0, 18}, "a leading minus is a sign"},
      {"-0.5", 0, {0, 4}, "on the sign itself"},
      {"5-3=2", 2, {2, 1}, "a minus after a digit subtracts"},
      {"5-3=2", 1, {0, 1}, "on the operator: the number just before it"},
      {"*=", 1, {1, 0}, "no number there"},
      {"3--2=5", 3, {2, 2}, "a minus after an operator is a sign"},
      {"2*3=-6", 5, {4, 2}, "a minus after = is a sign"},
      {"1E2000*-1E-5=-1E1995", 9, {7, 5}, "exponent with its sign"},
      {"1E2000*-1E-5=-1E1995", 2, {0, 6}, "positive exponent"},
      {"1E49999*2=INF", 11, {10, 3}, "infinity"},
      {"2,5+1=3,5", 7, {6, 3}, "comma as the point"},
      {"", 0, {0, 0}, "nothing there"},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " @" + std::to_string(row.position) + ": " + row.reason);
    const TextSpan span = NumberAt(row.text, row.position);
    EXPECT_EQ(span.start, row.span.start);
    EXPECT_EQ(span.length, row.span.length);
  }
}

// FormatNumber finds a value's decimal exponent from its binary one with
// this constant: the same floor as log10(2) to 96 bits gives, for every
// binary exponent an Extended can have and some to spare.
TEST(PowersOfTen, Log10Of2) {
  __extension__ using U = unsigned __int128;
  // log10(2) * 2^96, rounded down; 96 bits leave no b of this size at a tie.
  const U log10Of2Times2To96 = (U{1292913986} << 64) | U{0x7DE7FBCC47C4ACD6ULL};
  // The products below need more than 64 bits: |b| is under 2^15 and the constant under 2^95, so
  // they stay under 2^110 and cannot wrap.
  static_assert(sizeof(U) == 16);
  for (std::int64_t b = -20000; b <= 20000; ++b) {
    // The type is unsigned, so the size is computed first and the sign of b is put back when the
    // floor is formed.
    const U magnitude = U(b < 0 ? -b : b) * log10Of2Times2To96;
    const std::int64_t whole = static_cast<std::int64_t>(magnitude >> 96);
    const bool fraction = (magnitude & ((U{1} << 96) - 1)) != 0;
    // Dropping the fraction rounds towards zero, but a floor goes down, so a negative b with a
    // fraction loses one more. For b = -1 the product is 0.301..., whole is 0, and the expected
    // floor is -1.
    const std::int64_t expected = b >= 0 ? whole : -whole - (fraction ? 1 : 0);
    // Shifting a negative number right also rounds down, which is why a plain shift can serve as
    // the floor. ASSERT stops at the first mismatch instead of reporting up to 40001 of them.
    ASSERT_EQ((b * kLog10Of2Times2To32) >> 32, expected) << b;
  }
}

TEST(PowersOfTen, EveryEntryIsTheNearestExtended) {
  // strtold is correctly rounded in glibc: an independent check of the tables.
  for (int n = 0; n < 32; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ToHex(kPowersOfTen[n]),
              ToHex(std::strtold(("1E" + std::to_string(n)).c_str(), nullptr)));
  }
  for (int j = 0; j < 16; ++j) {
    SCOPED_TRACE(32 * j);
    EXPECT_EQ(ToHex(kPowersOfTen32[j]),
              ToHex(std::strtold(("1E" + std::to_string(32 * j)).c_str(), nullptr)));
  }
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(512 * k);
    EXPECT_EQ(ToHex(kPowersOfTen512[k]),
              ToHex(std::strtold(("1E" + std::to_string(512 * k)).c_str(), nullptr)));
  }
}

// Gives the rows the value a typed number has, with ParseNumber's own rounding, rather than the
// compiler's reading of a literal.
Extended P(const char* text) { return ParseNumber(text); }

// The next Extended towards zero from a normal value.
Extended BelowInMagnitude(Extended v) {
  // Steps through the bit fields, since a subtraction could round. The sign is left alone, so a
  // negative value moves towards zero as well.
  ExtendedBits bits = BitsOf(v);
  // The smallest significand of a normal value is its leading bit alone. Taking one from it would
  // clear that bit and leave an unnormal, so the step goes to the top of the next lower exponent:
  // from 3FFF:8000000000000000 (1.0) to 3FFE:FFFFFFFFFFFFFFFF.
  if (bits.significand == std::uint64_t{1} << 63) {
    --bits.biasedExponent;
    bits.significand = ~std::uint64_t{0};
  } else {
    --bits.significand;
  }
  return FromBits(bits);
}

struct FormatRow {
  const char* name;
  Extended value;
  const char* text;
};

TEST_F(FormatNumberTest, ValuesAsTheCalculatorComputesThem) {
  // Kept at full precision for two rows: shown alone it has fifteen 3s, yet multiplied by 3 it
  // must still show as 1.
  const Extended third = P("1") / P("3");
  // clang-format off
  const FormatRow rows[] = {
      {"0.1 + 0.2", P("0.1") + P("0.2"), "0.3"},
      {"1 / 3", third, "0.333333333333333"},
      {"2 / 3", P("2") / P("3"), "0.666666666666667"},
      {"10 / 4", P("10") / P("4"), "2.5"},
      {"sqrt 2", SquareRoot(P("2")), "1.4142135623731"},
      {"50 * percent", P("50") * 0xA3D70A3D70A3D70Ap-70L, "0.5"},
      {"0.1 * 0.1", P("0.1") * P("0.1"), "0.01"},
      {"1 - 0.9", P("1") - P("0.9"), "0.1"},
      {"1 / 7", P("1") / P("7"), "0.142857142857143"},
      {"(1 / 3) * 3", third * 3, "1"},
      {"1E14", P("1E14"), "100000000000000"},
      {"99999999999999.9", P("99999999999999.9"), "99999999999999.9"},
      {"999999999999999", P("999999999999999"), "999999999999999"},
      {"999999999999999.4", P("999999999999999.4"), "999999999999999"},
      {"carry raises E to 16", P("1999999999999999") / P("2"), "1E15"},
      {"1E15 read back", P("1000000000000000"), "1E15"},
      {"15 digits", P("123456789012345"), "123456789012345"},
      {"16 digits", P("1234567890123456"), "1.23456789012346E15"},
      {"20 digits", P("12345678901234567890"), "1.23456789012346E19"},
      {"0.001234", P("0.001234"), "0.001234"},
      {"0.0001", P("0.0001"), "0.0001"},
      {"0.00001", P("0.00001"), "1E-5"},
      {"carry raises E to -3", P("0.00009999999999999999"), "0.0001"},
      {"0.0000015", P("0.0000015"), "1.5E-6"},
      {"16th digit 5 rounds up", P("1.234567890123454999"), "1.23456789012346"},
      {"17th digit plays no part", P("1.2345678901234549"), "1.23456789012345"},
      {"-2.5", P("-2.5"), "-2.5"},
      {"negative zero", P("0") * -1, "0"},
      {"smallest normal", 0x1p-16382L, "3.36210314311209E-4932"},
      {"largest finite", std::numeric_limits<Extended>::max(), "1.18973149535723E4932"},
      {"largest finite, negative", -std::numeric_limits<Extended>::max(), "-1.18973149535723E4932"},
      {"subnormal", 0x1p-16383L, "0"},
      {"smallest subnormal", std::numeric_limits<Extended>::denorm_min(), "0"},
      {"infinity", std::numeric_limits<Extended>::infinity(), "INF"},
      {"negative infinity", -std::numeric_limits<Extended>::infinity(), "-INF"},
      {"NaN", std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
      {"negative NaN", -std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
      {"unnormal", FromBits({false, 0x4000, 0x4000000000000000}), "NAN"},
      {"1E-4 neighbour below", BelowInMagnitude(P("0.0001")), "0.0001"},
      {"1E15 neighbour below", BelowInMagnitude(P("1E15")), "1E15"},
      {"exponent 100", P("1E100"), "1E100"},
      {"exponent -100", P("1.5E-100"), "1.5E-100"},
      // Times 10 it is exactly K + 1/2 - 2^-7, K ending in 499: the product
      // ties at 64 bits, and only ties to even make D end in 500.
      {"a tie in the scaling to 64 bits goes to even", *FromHex("40358E1BC9BF040063E6"),
       "2.00000000000001E16"},
  };
  // clang-format on
  for (const FormatRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatNumber(row.value), row.text);
  }
}

TEST_F(FormatNumberTest, CommaSeparator) {
  const struct {
    const char* in;
    const char* out;
    // clang-format off
  } rows[] = {
      {"2.5", "2,5"},
      {"0.0001", "0,0001"},
      {"0.0000015", "1,5E-6"},
      {"1234567890123456", "1,23456789012346E15"},
      {"100", "100"},  // no thousands separator
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in);
    // The input is read with "." and written with ",", so the separator on the way out does not
    // depend on the one on the way in.
    EXPECT_EQ(FormatNumber(P(row.in), ','), row.out);
    // What is shown reads back as the same 15-digit value.
    EXPECT_EQ(FormatNumber(ParseNumber(row.out, ','), ','), row.out);
  }
}

#if defined(__unix__)

// The locales come from a private folder (LOCPATH), so the test does not
// depend on which locales the machine has generated.
class SystemSeparatorTest : public ::testing::Test {
 protected:
  // Built once for the suite and shared by its tests, since running localedef for each test would
  // be slow.
  static void SetUpTestSuite() { locales_ = new testing::TestLocales; }
  static void TearDownTestSuite() {
    delete locales_;
    locales_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so missing locales are reported as
    // such and not as wrong separators.
    ASSERT_TRUE(locales_->ok()) << "localedef could not build the test locales";
    // Must be set before a locale is looked up, because the C library searches this folder by the
    // variable's value at that time.
    environment_.Set("LOCPATH", locales_->dir());
  }

  static inline testing::TestLocales* locales_ = nullptr;
  testing::ScopedEnvironment environment_;
};

TEST_F(SystemSeparatorTest, OneCharacterFromTheLocaleElseDot) {
  const struct {
    const char* locale;
    char separator;
    // clang-format off
  } rows[] = {
      {"de_DE.UTF-8", ','},
      {"C", '.'},
      {"fa_IR.UTF-8", '.'},         // its separator is two bytes in UTF-8
      {"xx_NOWHERE.UTF-8", '.'},    // no such locale
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.locale);
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the settings of whoever
    // runs the test have no influence.
    environment_.Set("LC_ALL", row.locale);
    // The environment changes between rows within one process, so the locale has to be read anew
    // on each call: an answer remembered from the first row would still be "," in the second.
    EXPECT_EQ(ReadSystemDecimalSeparator(), row.separator);
  }
}

#endif  // the C library's locales

}  // namespace
}  // namespace tobrin
