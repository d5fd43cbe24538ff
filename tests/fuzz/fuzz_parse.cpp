// ParseNumber on arbitrary bytes: the only failure a text may cause is the
// overflow fault, and what the display would show of the value reads back
// as the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/extended_bits.h"
#include "core/faults.h"
#include "core/fpu.h"
#include "core/number_text.h"

using namespace tobrin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fpu::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the separator the text is read with.
  if (size == 0) return 0;
  const char separator = data[0] & 1 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Extended v;
  try {
    v = ParseNumber(text, separator);
  } catch (const EOverflow&) {
    fpu::Init();
    return 0;
  }
  if (fpu::ControlWord() != 0x037F) std::abort();

  // The shown text of a normal value, at most 15 significant digits, reads
  // back to a value that shows the same text. (A text just below the
  // smallest normal value reads back as a subnormal, which shows "0".)
  const ExtendedBits bits = BitsOf(v);
  if (bits.biasedExponent == 0 || bits.biasedExponent == 0x7FFF) return 0;
  const std::string shown(FormatNumber(v, separator));
  const Extended back = ParseNumber(shown, separator);  // may not fault: throws out of here
  if (BitsOf(back).biasedExponent == 0) return 0;
  if (FormatNumber(back, separator) != shown) std::abort();
  if (ToHex(ParseNumber(FormatNumber(back, separator), separator)) != ToHex(back)) std::abort();
  return 0;
}
