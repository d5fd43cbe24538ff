#pragma once

#include <string>
#include <string_view>

#include "core/extended.h"

namespace tobrin {

// Text -> Extended. Digits are gathered first (exactly, up to 19 of them) and
// scaled by a power of ten once at the end; a "-" sign is applied last.
//   ""        -> +0            " 12"    -> 12        "-0"   -> -0
//   "0.1"     -> the extended nearest to 0.1          "E5"   -> 0
//   "1E6000"  -> +inf          "1E-6000" -> +0 (scales of 5120 or more saturate)
//   "1E4933"  -> throws EOverflow (the only fault a text can cause)
// Texts outside the grammar still give a number, so that everything the
// calculator writes reads back as what it shows:
//   "2,5"     -> 2.5 when the decimal separator is ","
//   "INF", "-INF" -> the infinities, also with anything after them: "INF." -> +inf
//   "1.5."    -> 1.5, "12x" -> 12: the longest leading part that is a number
//   "x", "-"  -> +0
Extended ParseNumber(std::string_view text);

// Extended -> the general format with at most 15 significant digits:
//   2.5 -> "2.5"    1E14 -> "100000000000000"    1E15 -> "1E15"
//   0.0001 -> "0.0001"    0.00001 -> "1E-5"    -0 and subnormals -> "0"
//   +-inf -> "INF", "-INF"    NaN -> "NAN"
// The one-argument form writes the current decimal separator.
std::string FormatNumber(Extended v);
std::string FormatNumber(Extended v, char separator);

// The process's decimal separator, "." until set.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The user's locale's decimal separator if it is one byte, else ".".
char ReadSystemDecimalSeparator();

}  // namespace tobrin
