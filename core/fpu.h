#pragma once

#include "core/extended.h"

// Floating-point faults are found by reading the x87 status flags around
// each arithmetic step that can fault; exceptions stay masked, so no trap or
// signal handler is involved and a fault never leaves a half-done instruction.
//
// The flags are read and cleared with inline assembly rather than <cfenv>:
// GCC may move floating-point arithmetic across a call to fetestexcept, but
// it cannot move it across an asm statement that takes the operands or the
// result as register operands. Each checked step below is tied that way.

namespace tobrin::fpu {

// Loads the control word every calculation relies on: 64-bit significand,
// round to nearest with ties to even, every exception masked; clears the flags.
// Called at start and again after each fault.
void Init();

inline constexpr unsigned short kInvalid = 0x01;
inline constexpr unsigned short kZeroDivide = 0x04;
inline constexpr unsigned short kOverflow = 0x08;
inline constexpr unsigned short kFaults = kInvalid | kZeroDivide | kOverflow;

// The current x87 control word, for tests and start-up checks.
unsigned short ControlWord();

[[noreturn]] void ThrowFault(unsigned short status);

#if TOBRIN_SOFT_EXTENDED

static_assert(kInvalid == soft::kInvalid && kZeroDivide == soft::kZeroDivide &&
                  kOverflow == soft::kOverflow,
              "the portable back end's fault flags are the status word's bits");

// The portable back end keeps its fault flags where these read them.
inline void ClearFlags(Extended&) {
  unsigned& flags = soft::StatusFlags();
  if (flags & kFaults) [[unlikely]]
    flags = 0;
}
inline void ClearFlags(Extended& a, Extended&) { ClearFlags(a); }
inline void ThrowIfFaulted(Extended) {
  const unsigned flags = soft::StatusFlags();
  if (flags & kFaults) [[unlikely]] {
    ThrowFault(static_cast<unsigned short>(flags));
  }
}

#else

// Makes sure no fault flag is set before the arithmetic that uses `a` (and
// `b`). fnclex is slow (about 18 ns on the AMD EPYC we measured, against
// 5 ns for fnstsw), and after every fault Init() clears the flags anyway, so
// it runs only when something else left a fault flag behind.
inline void ClearFlags(Extended& a) {
  unsigned short status;
  asm volatile("fnstsw %0" : "=a"(status), "+t"(a));
  if (status & kFaults) [[unlikely]] {
    asm volatile("fnclex" : "+t"(a));
  }
}
inline void ClearFlags(Extended& a, Extended& b) {
  unsigned short status;
  asm volatile("fnstsw %0" : "=a"(status), "+t"(a), "+u"(b));
  if (status & kFaults) [[unlikely]] {
    asm volatile("fnclex" : "+t"(a), "+u"(b));
  }
}

// Throws the fault recorded since ClearFlags, once `result` exists.
inline void ThrowIfFaulted(Extended result) {
  unsigned short status;
  asm volatile("fnstsw %0" : "=a"(status) : "t"(result));
  if (status & kFaults) [[unlikely]] {
    ThrowFault(status);
  }
}

#endif

inline Extended Add(Extended a, Extended b) {
  ClearFlags(a, b);
  Extended r = a + b;
  ThrowIfFaulted(r);
  return r;
}

inline Extended Subtract(Extended a, Extended b) {
  ClearFlags(a, b);
  Extended r = a - b;
  ThrowIfFaulted(r);
  return r;
}

inline Extended Multiply(Extended a, Extended b) {
  ClearFlags(a, b);
  Extended r = a * b;
  ThrowIfFaulted(r);
  return r;
}

inline Extended Divide(Extended a, Extended b) {
  ClearFlags(a, b);
  Extended r = a / b;
  ThrowIfFaulted(r);
  return r;
}

}  // namespace tobrin::fpu
