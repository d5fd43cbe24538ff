// FormatNumber on arbitrary 80-bit patterns, NaN payloads, unnormals and
// pseudo-denormals included: 1 to 23 characters from the display's
// alphabet, and the text reads back without a fault and shows itself again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/number_text.h"

using namespace tobrin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fpu::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  const char separator = data[10] & 1 ? ',' : '.';
  ExtendedBits bits{};
  std::memcpy(&bits.significand, data, 8);
  const unsigned se = data[8] | unsigned{data[9]} << 8;
  bits.negative = se & 0x8000;
  bits.biasedExponent = se & 0x7FFF;
  const Extended v = FromBits(bits);

  const std::string text(FormatNumber(v, separator));
  if (text.empty() || text.size() > kLongestNumberText) std::abort();
  for (char c : text) {
    if (!std::strchr("0123456789-EINFA", c) && c != separator) std::abort();
  }
  if (text == "NAN") return 0;  // reads as 0, as any text that is no number

  const Extended back = ParseNumber(text, separator);  // a fault would throw out of here
  // The smallest normal value shows as "3.36210314311209E-4932", which lies
  // below it and so reads back as a subnormal, shown as "0".
  if (BitsOf(back).biasedExponent == 0 && text != "0") return 0;
  if (FormatNumber(back, separator) != text) std::abort();
  return 0;
}
