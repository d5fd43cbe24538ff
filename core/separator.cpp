// The decimal separator: the rule for what may be one,
// and the user's locale's, which is the only code here that asks the system.

#include "core/number_text.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <langinfo.h>
#include <locale.h>
#endif

namespace tobrin {

bool CanBeSeparator(char c) {
  return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'E' && c != 'e' && c != ' ';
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
