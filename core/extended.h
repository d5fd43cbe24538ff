#pragma once

#include <limits>

namespace tobrin {

// Every calculator value. The arithmetic, the power tables and the formatting
// rounding all assume the x87 80-bit format: 64-bit significand with an
// explicit leading bit, 15-bit exponent. A target where long double is plain
// double (MSVC, ARM) would quietly give different results, so refuse it.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::radix == 2,
              "Tobrin computes in the x87 80-bit extended format: long double "
              "must be that format (x86 or x86-64 with GCC or Clang)");

#if !defined(__i386__) && !defined(__x86_64__)
#error "Tobrin detects floating-point faults through the x87 status word: x86 only"
#endif

}  // namespace tobrin
