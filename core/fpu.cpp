#include "core/fpu.h"

#include "core/faults.h"

namespace tobrin::fpu {

namespace {
// Precision control 11 (64-bit significand), rounding control 00 (nearest),
// all six exception masks set.
constexpr unsigned short kControlWord = 0x037F;
}  // namespace

#if TOBRIN_SOFT_EXTENDED

// The portable back end always computes as this control word says.
void Init() { soft::StatusFlags() = 0; }

unsigned short ControlWord() { return kControlWord; }

#else

// Not inline: fninit empties the register stack, which is safe only where no
// x87 value is live, that is at a call boundary.
[[gnu::noinline]] void Init() {
  const unsigned short cw = kControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(cw) : "memory");
}

unsigned short ControlWord() {
  unsigned short cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

#endif

void ThrowFault(unsigned short status) {
  if (status & kInvalid) throw EInvalidOp();
  if (status & kZeroDivide) throw EZeroDivide();
  throw EOverflow();
}

}  // namespace tobrin::fpu
