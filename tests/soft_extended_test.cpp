// The portable Extended against the x87, bit for bit and fault flag for
// fault flag: hard cases by hand, then seeded random operands of every
// class. TOBRIN_DIFFERENTIAL_OPERANDS sets how many per operation (CTest
// runs a bounded share; 10000000 is the full run).

#include "core/soft_extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/powers_of_ten.h"

namespace tobrin::soft {
namespace {

enum class Op { kAdd, kSubtract, kMultiply, kDivide, kSquareRoot, kToInt64 };
const char* const kOpNames[] = {"+", "-", "*", "/", "sqrt", "toint"};

long double Load(Bits b) { return LongDoubleOf({b.signExponent, b.significand}); }

Bits Store(long double v) {
  const LongDoubleFields fields = FieldsOf(v);
  return {fields.signExponent, fields.significand};
}

struct Outcome {
  Bits value;
  std::int64_t integer;
  unsigned flags;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string Hex(Bits b) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent,
                static_cast<unsigned long long>(b.significand));
  return text;
}

std::string Describe(const Outcome& o) {
  return Hex(o.value) + " int " + std::to_string(o.integer) + " flags " + std::to_string(o.flags);
}

// The x87 itself, its fault flags cleared before and read after the one
// instruction; the asm operands tie the arithmetic between the two.
Outcome X87(Op op, Bits a, Bits b) {
  long double x = Load(a);
  long double y = Load(b);
  asm volatile("fnclex" : "+t"(x), "+u"(y));
  long double r = 0;
  std::int64_t integer = 0;
  switch (op) {
    case Op::kAdd: r = x + y; break;
    case Op::kSubtract: r = x - y; break;
    case Op::kMultiply: r = x * y; break;
    case Op::kDivide: r = x / y; break;
    case Op::kSquareRoot:
      asm volatile("fsqrt" : "+t"(x));
      r = x;
      break;
    case Op::kToInt64: asm volatile("fistpll %0" : "=m"(integer) : "t"(x) : "st"); break;
  }
  unsigned short status;
  asm volatile("fnstsw %0" : "=a"(status) : "t"(r));
  fpu::Init();
  return {op == Op::kToInt64 ? Bits{} : Store(r), integer,
          status & (kInvalid | kZeroDivide | kOverflow)};
}

Outcome Soft(Op op, Bits a, Bits b) {
  unsigned flags = 0;
  Outcome o{{}, 0, 0};
  switch (op) {
    case Op::kAdd: o.value = Add(a, b, flags); break;
    case Op::kSubtract: o.value = Subtract(a, b, flags); break;
    case Op::kMultiply: o.value = Multiply(a, b, flags); break;
    case Op::kDivide: o.value = Divide(a, b, flags); break;
    case Op::kSquareRoot: o.value = SquareRoot(a, flags); break;
    case Op::kToInt64: o.integer = ToInt64(a, flags); break;
  }
  o.flags = flags;
  return o;
}

// Counts and reports the first few differences.
struct Differential {
  long compared = 0;
  long differences = 0;

  void Check(Op op, Bits a, Bits b) {
    ++compared;
    const Outcome want = X87(op, a, b);
    const Outcome got = Soft(op, a, b);
    if (got == want) return;
    if (++differences <= 10) {
      ADD_FAILURE() << Hex(a) << " " << kOpNames[static_cast<int>(op)] << " " << Hex(b) << ": x87 "
                    << Describe(want) << ", soft " << Describe(got);
    }
  }
  void CheckAll(Bits a, Bits b) {
    for (Op op : {Op::kAdd, Op::kSubtract, Op::kMultiply, Op::kDivide}) Check(op, a, b);
    Check(Op::kSquareRoot, a, {});
    Check(Op::kToInt64, a, {});
  }
};

constexpr std::uint64_t kJ = std::uint64_t{1} << 63;

// Operands of every class the x87 knows, weighted towards the hard ones.
Bits RandomOperand(std::mt19937_64& rng) {
  const std::uint16_t sign = rng() & 1 ? 0x8000 : 0;
  const std::uint64_t bits = rng();
  const unsigned pick = rng() % 100;
  auto se = [&](unsigned biased) { return static_cast<std::uint16_t>(sign | biased); };
  if (pick < 40) return {se(1 + rng() % 0x7FFE), bits | kJ};  // any normal
  if (pick < 55) return {se(16383 - 70 + rng() % 140), bits | kJ};  // near 1
  if (pick < 62) return {se(rng() % 70), bits & ~kJ};  // small, denormal
  if (pick < 66) return {se(0), bits | kJ};  // pseudo-denormal
  if (pick < 72) return {se(0x7FFE - rng() % 70), bits | kJ};  // near overflow
  if (pick < 76) return {se(1 + rng() % 0x7FFE), kJ | (bits >> (rng() % 64))};  // few bits set
  if (pick < 80) return {se(1 + rng() % 0x7FFE), ~std::uint64_t{0} << (rng() % 64)};  // runs of 1s
  if (pick < 83) return {se(0), 0};  // zero
  if (pick < 86) return {se(0x7FFF), kJ};  // infinity
  if (pick < 90) return {se(0x7FFF), kJ | (bits & (kJ - 1)) | 1};  // NaN, quiet or not
  if (pick < 94) return {se(1 + rng() % 0x7FFE), bits & ~kJ};  // unnormal
  if (pick < 96) return {se(0x7FFF), bits & ~kJ};  // pseudo-NaN/-infinity
  return {se(16383 + 20 + rng() % 44), bits | kJ};  // integer-sized
}

TEST(SoftExtended, HardCases) {
  fpu::Init();
  const Bits one{0x3FFF, kJ};
  const Bits max{0x7FFE, ~std::uint64_t{0}};
  const Bits minNormal{0x0001, kJ};
  const Bits half{0x3FFE, kJ};
  const Bits inf{0x7FFF, kJ};
  const Bits zero{0, 0};
  const Bits qnan{0x7FFF, 0xC000'0000'0000'1234};
  const Bits snan{0x7FFF, 0x8000'0000'0000'1234};
  const Bits special[] = {
      one,
      max,
      minNormal,
      half,
      inf,
      zero,
      qnan,
      snan,
      kDefaultNaN,
      {0x3FFF, kJ | 1},  // 1 + one unit in the last place
      {0x3FBF, kJ},  // 2^-64: half a unit of 1
      {0x3FBF, kJ | 1},  // just above half a unit
      {0x3FBE, ~std::uint64_t{0}},  // just below half a unit
      {0x0000, 1},  // the smallest denormal
      {0x0000, kJ - 1},  // the largest denormal
      {0x0000, kJ},  // a pseudo-denormal
      {0x0001, kJ | 1},  // above the smallest normal
      {0x7FFE, kJ},  // 2^16383
      {0x7FFE, ~std::uint64_t{0} - 1},  // below the largest
      {0x4000, 0x4000'0000'0000'0000},  // an unnormal
      {0x7FFF, 0},  // a pseudo-infinity
      {0x7FFF, 0x4000'0000'0000'0000},  // a pseudo-NaN
      {0x403D, kJ},  // 2^62
      {0x403E, kJ},  // 2^63: the integer limit
      {0x403D, ~std::uint64_t{0}},  // 2^63 - 1/2
      {0x3FFE, kJ | (kJ >> 1)},  // 0.75
      {0x4000, kJ | (kJ >> 2)},  // 2.5: a tie for the integer
  };
  Differential d;
  for (Bits a : special) {
    for (Bits b : special) {
      for (std::uint16_t sa : {0, 0x8000}) {
        for (std::uint16_t sb : {0, 0x8000}) {
          d.CheckAll({static_cast<std::uint16_t>(a.signExponent ^ sa), a.significand},
                     {static_cast<std::uint16_t>(b.signExponent ^ sb), b.significand});
        }
      }
    }
  }
  // Every power of ten the conversions scale by, on both sides of a value.
  std::mt19937_64 rng(10);
  auto power = [](Extended p) {
    const ExtendedBits b = BitsOf(p);
    return Bits{static_cast<std::uint16_t>(b.biasedExponent | (b.negative ? 0x8000 : 0)),
                b.significand};
  };
  for (int i = 0; i < 32; ++i) {
    for (int k = 0; k < 20; ++k) {
      const Bits v = RandomOperand(rng);
      d.CheckAll(v, power(kPowersOfTen[i]));
      d.CheckAll(power(kPowersOfTen[i]), v);
    }
  }
  for (int i = 1; i < 16; ++i) {
    for (int k = 0; k < 20; ++k) d.CheckAll(RandomOperand(rng), power(kPowersOfTen32[i]));
  }
  for (int i = 1; i < 10; ++i) {
    for (int k = 0; k < 20; ++k) d.CheckAll(RandomOperand(rng), power(kPowersOfTen512[i]));
  }
  EXPECT_EQ(d.differences, 0) << "of " << d.compared;
}

TEST(SoftExtended, FromInt64IsExact) {
  for (std::int64_t v :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{999'999'999'999'999'999},
        std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_EQ(FromInt64(v), Store(static_cast<long double>(v))) << v;
  }
}

TEST(SoftExtended, RandomOperandsOfEveryClass) {
  fpu::Init();
  const char* count = std::getenv("TOBRIN_DIFFERENTIAL_OPERANDS");
  const long n = count ? std::atol(count) : 200'000;
  std::mt19937_64 rng(1);
  Differential d;
  for (long i = 0; i < n; ++i) {
    const Bits a = RandomOperand(rng);
    const Bits b = RandomOperand(rng);
    d.CheckAll(a, b);
    // A pair of nearby values: cancellation and ties in the sum.
    Bits near = a;
    near.significand ^= rng() & 0xFF;
    d.Check(Op::kSubtract, a, near);
    if (i % 64 == 0 && d.differences > 10) break;
  }
  std::printf("differential: %ld operations compared, %ld differences\n", d.compared,
              d.differences);
  EXPECT_EQ(d.differences, 0) << "of " << d.compared;
}

}  // namespace
}  // namespace tobrin::soft
