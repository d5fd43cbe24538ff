#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tobrin {

// A number pasted from elsewhere, read as people in the user's locale write
// it, into the plain form ParseNumber reads ("-1234.56E7"); nullopt for
// anything that is not exactly one number. UTF-8 in; a leading byte-order
// mark and blanks around the number are dropped. With `separator` the
// display's decimal separator:
//   - the point is `separator`, or "." unless "." groups thousands there;
//   - thousands are grouped by the other one of "." and "," (the locale's
//     own grouping), or by a space, no-break space or narrow no-break space
//     in any locale, always in groups of three digits;
//   - one currency sign may stand before or after the number, with or
//     without a space ("12,50 €", "€ 12,50", "$12.50", "-$5");
//   - a negative amount as spreadsheets write them: in parentheses, or with
//     its minus after it ("(1.234,56)", "1234,56-", "($5)").
// Under ",":  "1.234,56" -> "1234.56"   "1.000" -> "1000"   "12,50 €" -> "12.50"
//             "(1.234,56)" -> "-1234.56"   "1234,56-" -> "-1234.56"
//             "12.5", "1.00" -> nullopt (grouping in the wrong places)
// Under ".":  "1,234.56" -> "1234.56"   "1 234.5" -> "1234.5"   "$-3" -> "-3"
//             "1,2", "2,5" -> nullopt
// Anywhere:   "1 2", "12 34", "abc", "12abc", "€", "$12 €", "" -> nullopt
//             "(-5)", "-5-", "(5", "()", "-" -> nullopt
std::optional<std::string> ReadPastedNumber(std::string_view text, char separator);

// Why a pasted text is not one number here, and what it would be, for the
// message that refuses it: a percentage ("19%": paste 19 and press %), a
// number written as a locale with the other decimal mark writes it
// ("$1,234.50" under ",", "1,5E+03" under "."), or neither. `number` is the
// plain form (as ReadPastedNumber gives it) of what it would be.
//   "19%", ','       -> {kPercentage, "19"}      "7,5 %", ',' -> {kPercentage, "7.5"}
//   "$1,234.50", ',' -> {kOtherLocale, "1234.50"} "1,5E+03", '.' -> {kOtherLocale, "1.5E03"}
//   "four", '.'      -> {kNotANumber, ""}
struct PasteHint {
  enum class Kind { kNotANumber, kPercentage, kOtherLocale };
  Kind kind = Kind::kNotANumber;
  std::string number;
};
PasteHint WhyNotOneNumber(std::string_view text, char separator);

// A text quoted for a message that names it: its control characters
// (line ends, tabs) shown as spaces, cut to `longest` characters with "…"
// after the cut, and in double quotes. Never splits a UTF-8 character;
// malformed bytes show as U+FFFD.
//   "four" -> "\"four\""    "12\n34" -> "\"12 34\""
std::string QuotedForMessage(std::string_view text, std::size_t longest = 32);

}  // namespace tobrin
