#include "core/soft_extended.h"

#include "core/rounding.h"
#include "core/uint128.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace tobrin::soft {

namespace {

using u64 = std::uint64_t;
using u128 = UInt128;

constexpr u64 kLeadingBit = u64{1} << 63;
constexpr u64 kQuietBit = u64{1} << 62;
constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7FFF;

enum class Kind { kZero, kFinite, kInfinity, kNaN, kUnsupported };

// A finite value is significand * 2^exponent with the significand's top bit
// set: denormals are normalised here, so the arithmetic sees one form.
struct Unpacked {
  bool negative;
  Kind kind;
  int exponent;
  u64 significand;
};

Unpacked Unpack(Bits b) {
  const bool negative = b.signExponent & 0x8000;
  const int biased = b.signExponent & 0x7FFF;
  const u64 m = b.significand;
  if (biased == kMaxBiased) {
    // Without the leading bit these are pseudo-infinities and pseudo-NaNs,
    // which the x87 (since the 387) refuses as operands.
    if (!(m & kLeadingBit)) return {negative, Kind::kUnsupported, 0, m};
    return {negative, (m << 1) == 0 ? Kind::kInfinity : Kind::kNaN, 0, m};
  }
  if (biased == 0) {
    if (m == 0) return {negative, Kind::kZero, 0, 0};
    // Denormals, and pseudo-denormals (leading bit set), which the x87
    // reads with the smallest normal exponent.
    const int shift = std::countl_zero(m);
    return {negative, Kind::kFinite, 1 - kBias - 63 - shift, m << shift};
  }
  if (!(m & kLeadingBit)) return {negative, Kind::kUnsupported, 0, m};  // an unnormal
  return {negative, Kind::kFinite, biased - kBias - 63, m};
}

Bits Pack(bool negative, int biased, u64 significand) {
  return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), significand};
}

Bits Zero(bool negative) { return Pack(negative, 0, 0); }
Bits Infinity(bool negative) { return Pack(negative, kMaxBiased, kLeadingBit); }

Bits Invalid(unsigned& flags) {
  flags |= kInvalid;
  return kDefaultNaN;
}

// mantissa * 2^exponent, mantissa with bit 127 set, plus `sticky` for any
// non-zero bits below it, rounded to the nearest Extended, ties to even,
// gradually underflowing; an overflow gives infinity.
Bits Round(bool negative, int exponent, u128 mantissa, bool sticky, unsigned& flags) {
  int biased = exponent + 64 + kBias + 63;  // of the top 64 bits
  int shift = 64;
  if (biased <= 0) {
    shift += 1 - biased;  // denormalise to the smallest exponent
    biased = 0;
  }
  u64 significand;
  bool round;
  bool rest;
  if (shift > 128) {
    significand = 0;
    round = false;
    rest = mantissa != 0 || sticky;
  } else if (shift == 128) {
    significand = 0;
    round = mantissa >> 127;
    rest = (mantissa << 1) != 0 || sticky;
  } else {
    significand = static_cast<u64>(mantissa >> shift);
    round = (mantissa >> (shift - 1)) & 1;
    rest = (mantissa & ((u128{1} << (shift - 1)) - 1)) != 0 || sticky;
  }
  if (RoundsUpFromBits(round, rest, (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of the top bit
      significand = kLeadingBit;
      ++biased;
    }
  }
  // A denormal that rounds up to the leading bit is the smallest normal.
  if (biased == 0 && (significand & kLeadingBit)) biased = 1;
  if (biased >= kMaxBiased) {
    flags |= kOverflow;
    return Infinity(negative);
  }
  return Pack(negative, biased, significand);
}

Bits RoundFinite(const Unpacked& u, unsigned& flags) {
  return Round(u.negative, u.exponent - 64, u128{u.significand} << 64, false, flags);
}

Bits Quiet(Bits nan) { return {nan.signExponent, nan.significand | kQuietBit}; }
bool Signaling(const Unpacked& u) { return u.kind == Kind::kNaN && !(u.significand & kQuietBit); }

// The x87's choice among NaN operands: a quiet NaN before a signaling one,
// else the larger significand; a signaling NaN is an invalid operation.
Bits PropagateNaN(Bits a, const Unpacked& ua, Bits b, const Unpacked& ub, unsigned& flags) {
  if (Signaling(ua) || Signaling(ub)) flags |= kInvalid;
  if (ua.kind != Kind::kNaN) return Quiet(b);
  if (ub.kind != Kind::kNaN) return Quiet(a);
  const bool quietA = !Signaling(ua);
  const bool quietB = !Signaling(ub);
  if (quietA != quietB) return quietA ? a : b;
  const u64 ma = a.significand & ~kQuietBit;
  const u64 mb = b.significand & ~kQuietBit;
  if (ma != mb) return Quiet(ma > mb ? a : b);
  // Equal significands: the positive one.
  return Quiet((a.signExponent & 0x8000) ? b : a);
}

// The x87's answer when an operand is one it refuses or a NaN, which comes
// before anything the operation itself would say.
std::optional<Bits> Refused(Bits a, const Unpacked& ua, Bits b, const Unpacked& ub,
                            unsigned& flags) {
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported) return Invalid(flags);
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN) return PropagateNaN(a, ua, b, ub, flags);
  return std::nullopt;
}

Bits AddSigned(Bits a, Bits b, bool negateB, unsigned& flags) {
  Unpacked ua = Unpack(a);
  Unpacked ub = Unpack(b);
  if (const auto refused = Refused(a, ua, b, ub, flags)) return *refused;
  ub.negative ^= negateB;
  if (ua.kind == Kind::kInfinity) {
    if (ub.kind == Kind::kInfinity && ua.negative != ub.negative) return Invalid(flags);
    return Infinity(ua.negative);
  }
  if (ub.kind == Kind::kInfinity) return Infinity(ub.negative);
  if (ua.kind == Kind::kZero && ub.kind == Kind::kZero) {
    return Zero(ua.negative && ub.negative);  // -0 only from -0 + -0
  }
  if (ua.kind == Kind::kZero) return RoundFinite(ub, flags);
  if (ub.kind == Kind::kZero) return RoundFinite(ua, flags);

  // The larger magnitude first.
  if (ub.exponent > ua.exponent ||
      (ub.exponent == ua.exponent && ub.significand > ua.significand)) {
    std::swap(ua, ub);
  }
  // One bit of headroom for a carry: the larger sits at bit 126.
  const int exponent = ua.exponent - 63;
  const u128 large = u128{ua.significand} << 63;
  u128 small = u128{ub.significand} << 63;
  const int gap = ua.exponent - ub.exponent;
  bool sticky = false;
  if (gap >= 128) {
    sticky = small != 0;
    small = 0;
  } else if (gap > 0) {
    sticky = (small & ((u128{1} << gap) - 1)) != 0;
    small >>= gap;
  }
  u128 sum;
  if (ua.negative == ub.negative) {
    sum = large + small;
  } else {
    // Bits of the smaller operand below the last place make the true
    // difference a little less than large - small: borrow one and keep
    // the rest as sticky.
    sum = large - small - (sticky ? 1 : 0);
    if (sum == 0 && !sticky) return Zero(false);  // exact cancellation: +0
  }
  const int shift = std::countl_zero(static_cast<u64>(sum >> 64)) +
                    ((sum >> 64) == 0 ? std::countl_zero(static_cast<u64>(sum)) : 0);
  return Round(ua.negative, exponent - shift, sum << shift, sticky, flags);
}

// The integer square root of n, n < 2^128.
u64 SquareRootOf(u128 n) {
  constexpr u128 kMax = std::numeric_limits<u64>::max();  // whose square fits
  u128 r = static_cast<u128>(std::sqrt(static_cast<double>(n)));
  if (r == 0) return 0;
  for (int i = 0; i < 3; ++i) r = (r + n / r) / 2;  // Newton from the estimate
  if (r > kMax) r = kMax;
  while (r * r > n) --r;
  while (r < kMax && (r + 1) * (r + 1) <= n) ++r;
  return static_cast<u64>(r);
}

}  // namespace

Bits Add(Bits a, Bits b, unsigned& flags) { return AddSigned(a, b, false, flags); }

Bits Subtract(Bits a, Bits b, unsigned& flags) { return AddSigned(a, b, true, flags); }

Bits Multiply(Bits a, Bits b, unsigned& flags) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (const auto refused = Refused(a, ua, b, ub, flags)) return *refused;
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return Invalid(flags);
    return Infinity(negative);
  }
  if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return Zero(negative);
  const u128 product = u128{ua.significand} * ub.significand;  // at least 2^126
  const int shift = (product >> 127) ? 0 : 1;
  return Round(negative, ua.exponent + ub.exponent - shift, product << shift, false, flags);
}

Bits Divide(Bits a, Bits b, unsigned& flags) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (const auto refused = Refused(a, ua, b, ub, flags)) return *refused;
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::kInfinity) {
    if (ub.kind == Kind::kInfinity) return Invalid(flags);
    return Infinity(negative);
  }
  if (ub.kind == Kind::kInfinity) return Zero(negative);
  if (ub.kind == Kind::kZero) {
    if (ua.kind == Kind::kZero) return Invalid(flags);
    flags |= kZeroDivide;
    return Infinity(negative);
  }
  if (ua.kind == Kind::kZero) return Zero(negative);
  // 128 quotient bits in two long divisions, the remainder as sticky.
  const u128 numerator = u128{ua.significand} << 64;
  const u128 high = numerator / ub.significand;  // 2^63 < high < 2^65
  const u128 partial = (numerator % ub.significand) << 64;
  const u64 low = static_cast<u64>(partial / ub.significand);
  const bool remainder = partial % ub.significand != 0;
  const int exponent = ua.exponent - ub.exponent;
  if (high >> 64) {
    const u128 mantissa = (high << 63) | (low >> 1);
    return Round(negative, exponent - 127, mantissa, (low & 1) || remainder, flags);
  }
  return Round(negative, exponent - 128, (high << 64) | low, remainder, flags);
}

Bits SquareRoot(Bits a, unsigned& flags) {
  const Unpacked u = Unpack(a);
  switch (u.kind) {
    case Kind::kUnsupported: return Invalid(flags);
    case Kind::kNaN:
      if (Signaling(u)) flags |= kInvalid;
      return Quiet(a);
    case Kind::kZero: return a;  // the root of -0 is -0
    case Kind::kInfinity: return u.negative ? Invalid(flags) : a;
    case Kind::kFinite: break;
  }
  if (u.negative) return Invalid(flags);
  // n = significand * 2^k in [2^126, 2^128) with exponent - k even; its
  // 64-bit integer root r rounds up when the remainder exceeds r (a root
  // of an integer is never halfway between two integers).
  const int k = ((u.exponent - 63) % 2 == 0) ? 63 : 64;
  const u128 n = u128{u.significand} << k;
  u64 root = SquareRootOf(n);
  const u128 remainder = n - u128{root} * root;
  int biased = (u.exponent - k) / 2 + kBias + 63;
  if (remainder > root) {
    ++root;
    if (root == 0) {
      root = kLeadingBit;
      ++biased;
    }
  }
  return Pack(false, biased, root);
}

namespace {
Bits FromMagnitude(bool negative, u64 magnitude) {
  if (magnitude == 0) return Zero(false);
  const int shift = std::countl_zero(magnitude);
  return Pack(negative, 63 - shift + kBias, magnitude << shift);
}
}  // namespace

Bits FromInt64(std::int64_t v) {
  const bool negative = v < 0;
  return FromMagnitude(negative, negative ? u64{0} - static_cast<u64>(v) : static_cast<u64>(v));
}

Bits FromUint64(std::uint64_t v) { return FromMagnitude(false, v); }

int Compare(Bits a, Bits b) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  auto unordered = [](const Unpacked& u) {
    return u.kind == Kind::kNaN || u.kind == Kind::kUnsupported;
  };
  if (unordered(ua) || unordered(ub)) return 2;
  // Order by sign, then kind (zero < finite < infinity), then magnitude.
  auto rank = [](const Unpacked& u) {
    return u.kind == Kind::kZero ? 0 : u.kind == Kind::kFinite ? 1 : 2;
  };
  const bool zeroes = ua.kind == Kind::kZero && ub.kind == Kind::kZero;
  if (zeroes) return 0;
  const bool negA = ua.negative && ua.kind != Kind::kZero;
  const bool negB = ub.negative && ub.kind != Kind::kZero;
  if (negA != negB) return negA ? -1 : 1;
  int magnitude = 0;  // |a| against |b|
  if (rank(ua) != rank(ub)) {
    magnitude = rank(ua) < rank(ub) ? -1 : 1;
  } else if (ua.kind == Kind::kFinite) {
    if (ua.exponent != ub.exponent) {
      magnitude = ua.exponent < ub.exponent ? -1 : 1;
    } else if (ua.significand != ub.significand) {
      magnitude = ua.significand < ub.significand ? -1 : 1;
    }
  }
  return negA ? -magnitude : magnitude;
}

unsigned& StatusFlags() {
  thread_local unsigned flags = 0;
  return flags;
}

std::int64_t ToInt64(Bits a, unsigned& flags) {
  constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
  const Unpacked u = Unpack(a);
  if (u.kind == Kind::kZero) return 0;
  if (u.kind != Kind::kFinite) {
    flags |= kInvalid;
    return kIndefinite;
  }
  u64 magnitude;
  if (u.exponent >= 0) {
    if (u.exponent > 0) {  // at least 2^64
      flags |= kInvalid;
      return kIndefinite;
    }
    magnitude = u.significand;
  } else if (u.exponent <= -65) {
    magnitude = 0;  // below one half
  } else {
    const int shift = -u.exponent;
    const u128 m = u128{u.significand};
    magnitude = static_cast<u64>(m >> shift);
    const bool round = (m >> (shift - 1)) & 1;
    const bool rest = (m & ((u128{1} << (shift - 1)) - 1)) != 0;
    if (RoundsUpFromBits(round, rest, (magnitude & 1) != 0)) ++magnitude;
  }
  const u64 limit = u.negative ? kLeadingBit : kLeadingBit - 1;
  if (magnitude > limit) {
    flags |= kInvalid;
    return kIndefinite;
  }
  return u.negative ? static_cast<std::int64_t>(u64{0} - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

}  // namespace tobrin::soft
