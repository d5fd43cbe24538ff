#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

// Every calculator value is an Extended: the x87's 80-bit format, a 64-bit
// significand with an explicit leading bit and a 15-bit exponent, rounded
// to nearest with ties to even. Two back ends give the same bits:
//   - the x87 itself, where long double is that format (x86 with GCC or
//     Clang, MinGW included): Extended is long double, and faults are read
//     from the x87 status word (core/fpu.h);
//   - portable integer code (core/soft_extended.h) everywhere else (ARM64),
//     or on x86 with the CMake option TOBRIN_SOFT_EXTENDED=ON: a class of
//     its own, keeping its fault flags in place of the status word.
// Both need GCC or Clang (core/uint128.h).
#if !defined(TOBRIN_SOFT_EXTENDED)
// The x87 back end reads the status word with GCC-style inline assembly.
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__) && \
    defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define TOBRIN_SOFT_EXTENDED 0
#else
#define TOBRIN_SOFT_EXTENDED 1
#endif
#endif

#if TOBRIN_SOFT_EXTENDED
#include "core/soft_extended.h"
#endif

namespace tobrin {

#if !TOBRIN_SOFT_EXTENDED

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::radix == 2,
              "the x87 back end needs long double to be the x87 80-bit format; "
              "build with TOBRIN_SOFT_EXTENDED=ON instead");

// Rounded to the nearest integer, ties to even.
inline std::int64_t RoundToInt64(Extended v) { return std::llrint(v); }
inline Extended SquareRoot(Extended v) { return std::sqrt(v); }

// A constant given both ways: the literal for the x87, the bits for the
// portable back end.
#define TOBRIN_EXTENDED_CONSTANT(signExponent, significand, literal) literal

#else

class Extended {
 public:
  constexpr Extended() = default;
  template <std::integral T>
  Extended(T v)  // NOLINT: integers convert exactly, as to long double
      : bits_(std::is_signed_v<T> ? soft::FromInt64(static_cast<std::int64_t>(v))
                                  : soft::FromUint64(static_cast<std::uint64_t>(v))) {}
  // For tests and tools written with long double literals: exact for every
  // value with at most 64 significant bits in the Extended range.
  Extended(long double v);  // NOLINT

  static constexpr Extended FromBits(soft::Bits bits) {
    Extended e;
    e.bits_ = bits;
    return e;
  }
  constexpr soft::Bits Bits() const { return bits_; }

  friend Extended operator+(Extended a, Extended b) {
    return FromBits(soft::Add(a.bits_, b.bits_, soft::StatusFlags()));
  }
  friend Extended operator-(Extended a, Extended b) {
    return FromBits(soft::Subtract(a.bits_, b.bits_, soft::StatusFlags()));
  }
  friend Extended operator*(Extended a, Extended b) {
    return FromBits(soft::Multiply(a.bits_, b.bits_, soft::StatusFlags()));
  }
  friend Extended operator/(Extended a, Extended b) {
    return FromBits(soft::Divide(a.bits_, b.bits_, soft::StatusFlags()));
  }
  Extended operator-() const { return FromBits(soft::Negate(bits_)); }
  Extended& operator+=(Extended b) { return *this = *this + b; }
  Extended& operator-=(Extended b) { return *this = *this - b; }
  Extended& operator*=(Extended b) { return *this = *this * b; }
  Extended& operator/=(Extended b) { return *this = *this / b; }

  friend bool operator==(Extended a, Extended b) { return soft::Compare(a.bits_, b.bits_) == 0; }
  friend bool operator<(Extended a, Extended b) { return soft::Compare(a.bits_, b.bits_) == -1; }
  friend bool operator>(Extended a, Extended b) { return soft::Compare(a.bits_, b.bits_) == 1; }
  friend bool operator<=(Extended a, Extended b) {
    const int c = soft::Compare(a.bits_, b.bits_);
    return c == -1 || c == 0;
  }
  friend bool operator>=(Extended a, Extended b) {
    const int c = soft::Compare(a.bits_, b.bits_);
    return c == 1 || c == 0;
  }

 private:
  soft::Bits bits_{0, 0};
};

inline std::int64_t RoundToInt64(Extended v) {
  return soft::ToInt64(v.Bits(), soft::StatusFlags());
}
inline Extended SquareRoot(Extended v) {
  return Extended::FromBits(soft::SquareRoot(v.Bits(), soft::StatusFlags()));
}

#define TOBRIN_EXTENDED_CONSTANT(signExponent, significand, literal) \
  ::tobrin::Extended::FromBits({signExponent, significand})

#endif

}  // namespace tobrin

#if TOBRIN_SOFT_EXTENDED
template <>
class std::numeric_limits<tobrin::Extended> {
  using E = tobrin::Extended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr E min() { return E::FromBits({0x0001, 0x8000'0000'0000'0000}); }
  static constexpr E max() { return E::FromBits({0x7FFE, 0xFFFF'FFFF'FFFF'FFFF}); }
  static constexpr E lowest() { return E::FromBits({0xFFFE, 0xFFFF'FFFF'FFFF'FFFF}); }
  static constexpr E denorm_min() { return E::FromBits({0x0000, 1}); }
  static constexpr E infinity() { return E::FromBits({0x7FFF, 0x8000'0000'0000'0000}); }
  static constexpr E quiet_NaN() { return E::FromBits(tobrin::soft::kDefaultNaN); }
};
#endif
