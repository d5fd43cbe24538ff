#pragma once

#include <cstdint>

// The x87's 80-bit extended arithmetic in portable integer code: a 64-bit
// significand with its explicit leading bit, a 15-bit exponent, round to
// nearest with ties to even, gradual underflow, and the x87's answers for
// the operands it does not support. It is the ground for machines whose
// long double is not the x87's (ARM64); on x86 it is checked against
// the x87 bit for bit, fault flags included.

namespace tobrin::soft {

// An Extended as stored: sign and biased exponent, and the significand.
struct Bits {
  std::uint16_t signExponent;
  std::uint64_t significand;
  friend bool operator==(const Bits&, const Bits&) = default;
};

// The fault flags, with the x87 status word's values.
inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kZeroDivide = 0x04;
inline constexpr unsigned kOverflow = 0x08;

// The x87's "real indefinite": the NaN an invalid operation gives.
inline constexpr Bits kDefaultNaN{0xFFFF, 0xC000'0000'0000'0000};

// Each operation returns the rounded result and adds the faults it meets
// to `flags`; the result is the one the x87 stores with faults masked.
Bits Add(Bits a, Bits b, unsigned& flags);
Bits Subtract(Bits a, Bits b, unsigned& flags);
Bits Multiply(Bits a, Bits b, unsigned& flags);
Bits Divide(Bits a, Bits b, unsigned& flags);
Bits SquareRoot(Bits a, unsigned& flags);
inline Bits Negate(Bits a) {
  return {static_cast<std::uint16_t>(a.signExponent ^ 0x8000), a.significand};
}

// Exact.
Bits FromInt64(std::int64_t v);
Bits FromUint64(std::uint64_t v);
// Rounded to the nearest integer, ties to even (fistp); a NaN, an
// infinity or a value beyond the range gives INT64_MIN and kInvalid.
std::int64_t ToInt64(Bits a, unsigned& flags);

// -1, 0 or 1 for a < b, a == b (-0 == +0), a > b; 2 when a NaN or an
// unsupported operand makes them unordered.
int Compare(Bits a, Bits b);

// The fault flags the operations of this thread have raised: the status
// word the portable back end keeps in place of the x87's.
unsigned& StatusFlags();

}  // namespace tobrin::soft
