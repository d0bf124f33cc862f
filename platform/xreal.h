// SPDX-License-Identifier: MIT
// The 80-bit extended real carried out in integer arithmetic, so that every
// machine computes the same bits as the x87 unit does with precision control
// 64 bits and rounding to nearest, ties to even.
//
// Each operation returns the result the unit delivers when the exceptions
// it raises are masked, and ORs those exceptions into `flags`, in the status
// word's bit positions. A caller that wants the unit's traps tests the
// flags against its own mask before it uses the result.
//
// Encodings: exponent field 0 holds zeros and denormals (a leading bit set
// there makes a pseudo-denormal, taken as the exponent 1 value and flagged
// as a denormal operand); field 0x7FFF with only the leading bit is an
// infinity, with more a NaN (quiet when bit 62 is set). Any other encoding
// whose leading bit is clear (unnormals, pseudo-infinities, pseudo-NaNs) is
// not a number the unit takes: an operation on it is invalid and gives the
// default NaN.
#pragma once

#include <bit>
#include <cstdint>

namespace platform {

struct xreal {
  std::uint64_t sig;  // significand, explicit leading bit at 63
  std::uint16_t se;   // bit 15 sign, bits 0-14 exponent biased by 16383
};

constexpr unsigned kFlagInvalid = 0x01, kFlagDenormal = 0x02, kFlagZeroDivide = 0x04,
                   kFlagOverflow = 0x08, kFlagUnderflow = 0x10, kFlagInexact = 0x20;

constexpr int kXBias = 16383;
constexpr std::uint16_t kXExpMax = 0x7FFF;

// The unit's default NaN (the "indefinite"), the answer to an invalid
// operation without a NaN operand.
constexpr xreal kXDefaultNaN = {0xC000000000000000ull, 0xFFFF};
constexpr xreal kXTen = {0xA000000000000000ull, kXBias + 3};
constexpr xreal kXOne = {0x8000000000000000ull, kXBias};

constexpr bool x_sign(xreal a) { return (a.se & 0x8000u) != 0; }
constexpr unsigned x_exp(xreal a) { return a.se & 0x7FFFu; }
constexpr bool x_is_nan(xreal a) { return x_exp(a) == kXExpMax && (a.sig << 1) != 0 && (a.sig >> 63); }
constexpr bool x_is_inf(xreal a) { return x_exp(a) == kXExpMax && a.sig == (1ull << 63); }
constexpr bool x_is_zero(xreal a) { return x_exp(a) == 0 && a.sig == 0; }
// An encoding with a nonzero exponent and no leading bit.
constexpr bool x_is_unsupported(xreal a) { return x_exp(a) != 0 && (a.sig >> 63) == 0; }
// A finite number the unit takes as one (zeros and denormals included).
constexpr bool x_is_finite(xreal a) { return x_exp(a) != kXExpMax && !x_is_unsupported(a); }
constexpr xreal x_neg(xreal a) { return {a.sig, static_cast<std::uint16_t>(a.se ^ 0x8000u)}; }
constexpr xreal x_abs(xreal a) { return {a.sig, static_cast<std::uint16_t>(a.se & 0x7FFFu)}; }
constexpr bool x_same_bits(xreal a, xreal b) { return a.sig == b.sig && a.se == b.se; }

// Exact widenings: every 16-bit integer and every single-precision value is
// an extended real. A signalling NaN is quieted, as the unit's load does;
// the second form also reports what the load raises (invalid for a
// signalling NaN, denormal for a single-precision denormal).
xreal x_from_int16(std::int16_t v);
xreal x_from_float(float f);
xreal x_from_float(float f, unsigned& flags);

// Rounded to single precision, to nearest, ties to even, with the single
// range's denormals, overflow to infinity, and NaNs kept quiet.
float x_to_float(xreal a, unsigned& flags);

// The four operations, each rounded once to 64 bits (defined below: a
// short path for normal operands with a normal result, inline, and the
// general one out of line).
xreal x_add(xreal a, xreal b, unsigned& flags);
xreal x_sub(xreal a, xreal b, unsigned& flags);
xreal x_mul(xreal a, xreal b, unsigned& flags);
xreal x_div(xreal a, xreal b, unsigned& flags);

// Rounded to an integer toward zero, the result still an extended real
// (inexact when a fraction was dropped).
xreal x_trunc(xreal a, unsigned& flags);

// Comparison. A NaN or an unsupported encoding is unordered with
// everything. The quiet form raises invalid only for a signalling NaN or an
// unsupported encoding, the signalling form for any unordered operand; both
// raise denormal for a denormal operand of an ordered comparison.
enum class xorder { less, equal, greater, unordered };
xorder x_compare_quiet(xreal a, xreal b, unsigned& flags);
xorder x_compare_signalling(xreal a, xreal b, unsigned& flags);

// The host's long double and the model. Where long double is the extended
// type itself the two are a copy of bits; where it is wider (binary128) the
// way in rounds to nearest, ties to even, into the extended range (flags as
// a store to the extended type would raise them), and the way out is exact.
xreal x_from_host(long double v, unsigned& flags);
long double x_to_host(xreal a);

namespace xdetail {

__extension__ typedef unsigned __int128 u128;

// Every operand and result: the general paths.
xreal add_any(xreal a, xreal b, unsigned& flags);
xreal sub_any(xreal a, xreal b, unsigned& flags);
xreal mul_any(xreal a, xreal b, unsigned& flags);
xreal div_any(xreal a, xreal b, unsigned& flags);
xorder compare_quiet_any(xreal a, xreal b, unsigned& flags);

// A normal number: exponent field 1 to 0x7FFE and the leading bit set.
constexpr bool is_normal(xreal a) {
  return static_cast<unsigned>(x_exp(a)) - 1u < 0x7FFEu && (a.sig >> 63) != 0;
}

// Rounds hi:lo (hi's top bit set, lo the bits below it) to hi, to nearest,
// ties to even, adding one to the biased exponent e on a carry; inexact
// when lo held anything. Result: the packed value when e stays in the
// normal range, else false and nothing changed but hi and e.
inline bool round_normal(bool sign, int& e, std::uint64_t& hi, std::uint64_t lo, unsigned& flags,
                         xreal& r) {
  constexpr std::uint64_t half = 1ull << 63;
  if (lo > half || (lo == half && (hi & 1))) {
    if (++hi == 0) {
      hi = half;
      e += 1;
    }
  }
  if (e < 1 || e > 0x7FFE) return false;
  if (lo != 0) flags |= kFlagInexact;
  r = {hi, static_cast<std::uint16_t>((sign ? 0x8000u : 0u) | static_cast<unsigned>(e))};
  return true;
}

// q = n / d and rem = n % d, for n < d * 2^64 (so q fits in 64 bits).
inline void divide(u128 n, std::uint64_t d, std::uint64_t& q, std::uint64_t& rem) {
#if defined(__x86_64__)
  // One instruction where there is one: the library routine for a 128-bit
  // quotient costs a call and tests for this very case.
  std::uint64_t hi = static_cast<std::uint64_t>(n >> 64), lo = static_cast<std::uint64_t>(n);
  __asm__("divq %4" : "=a"(q), "=d"(rem) : "a"(lo), "d"(hi), "rm"(d));
#else
  q = static_cast<std::uint64_t>(n / d);
  rem = static_cast<std::uint64_t>(n) - q * d;  // below d: fits
#endif
}

}  // namespace xdetail

inline xreal x_mul(xreal a, xreal b, unsigned& flags) {
  using namespace xdetail;
  if (is_normal(a) && is_normal(b)) {
    u128 p = static_cast<u128>(a.sig) * b.sig;
    int e = static_cast<int>(x_exp(a)) + static_cast<int>(x_exp(b)) - kXBias + 1;
    if ((p >> 127) == 0) {
      p <<= 1;
      e -= 1;
    }
    std::uint64_t hi = static_cast<std::uint64_t>(p >> 64);
    xreal r;
    if (round_normal(x_sign(a) != x_sign(b), e, hi, static_cast<std::uint64_t>(p), flags, r)) return r;
  }
  return mul_any(a, b, flags);
}

inline xreal x_div(xreal a, xreal b, unsigned& flags) {
  using namespace xdetail;
  if (is_normal(a) && is_normal(b)) {
    u128 n = static_cast<u128>(a.sig) << 63;
    int e = static_cast<int>(x_exp(a)) - static_cast<int>(x_exp(b)) + kXBias;
    if (a.sig < b.sig) {
      n <<= 1;
      e -= 1;
    }
    std::uint64_t q, rem;
    divide(n, b.sig, q, rem);
    // What lies below the quotient's 64 bits, as above, at or below a half.
    u128 twice = static_cast<u128>(rem) << 1;
    std::uint64_t lo = rem == 0 ? 0
                       : twice > b.sig ? 0xC000000000000000ull
                       : twice == b.sig ? 0x8000000000000000ull
                                        : 0x4000000000000000ull;
    xreal r;
    if (round_normal(x_sign(a) != x_sign(b), e, q, lo, flags, r)) return r;
  }
  return div_any(a, b, flags);
}

// Same-sign sums of normal numbers whose exponents lie within 63 of each
// other: the smaller one's bits all stay inside 128 bits, so the sum is
// exact before its one rounding.
inline xreal x_add(xreal a, xreal b, unsigned& flags) {
  using namespace xdetail;
  if (is_normal(a) && is_normal(b) && x_sign(a) == x_sign(b)) {
    if (x_exp(a) < x_exp(b)) {
      xreal t = a;
      a = b;
      b = t;
    }
    int d = static_cast<int>(x_exp(a)) - static_cast<int>(x_exp(b));
    if (d < 64) {
      u128 s = (static_cast<u128>(a.sig) << 63) + ((static_cast<u128>(b.sig) << 63) >> d);
      int e = static_cast<int>(x_exp(a));
      std::uint64_t hi, lo;
      if (s >> 127) {
        hi = static_cast<std::uint64_t>(s >> 64);
        lo = static_cast<std::uint64_t>(s);
        e += 1;
      } else {
        hi = static_cast<std::uint64_t>(s >> 63);
        lo = static_cast<std::uint64_t>(s) << 1;
      }
      xreal r;
      if (round_normal(x_sign(a), e, hi, lo, flags, r)) return r;
    }
  }
  return add_any(a, b, flags);
}

inline xreal x_sub(xreal a, xreal b, unsigned& flags) {
  if (xdetail::is_normal(a) && xdetail::is_normal(b)) return x_add(a, x_neg(b), flags);
  return xdetail::sub_any(a, b, flags);
}

inline xorder x_compare_quiet(xreal a, xreal b, unsigned& flags) {
  if (xdetail::is_normal(a) && xdetail::is_normal(b)) {
    bool sa = x_sign(a), sb = x_sign(b);
    if (sa != sb) return sa ? xorder::less : xorder::greater;
    if (a.se == b.se && a.sig == b.sig) return xorder::equal;
    bool below = a.se != b.se ? a.se < b.se : a.sig < b.sig;
    return below != sa ? xorder::less : xorder::greater;
  }
  return xdetail::compare_quiet_any(a, b, flags);
}

inline bool x_less(xreal a, xreal b, unsigned& flags) {
  return x_compare_quiet(a, b, flags) == xorder::less;
}
inline bool x_equal(xreal a, xreal b, unsigned& flags) {
  return x_compare_quiet(a, b, flags) == xorder::equal;
}
inline bool x_greater_equal(xreal a, xreal b, unsigned& flags) {
  xorder o = x_compare_quiet(a, b, flags);
  return o == xorder::greater || o == xorder::equal;
}

// The digit step on a mantissa m: d = trunc(m), then m = (m - d) * 10, the
// subtraction exact and the product rounded to 64 bits, to nearest, ties to
// even, as the unit does it.
//
// It starts from 1 <= m < 10 (or m = 0), and then every m it reaches is a
// multiple of 2^-63: the first has no bit below 2^-63, m - d keeps m's
// bits, and a product below 2 has a finer 64-bit grid than 2^-63 (so is
// exact), while one of 2 or more is rounded to a coarser one. So m is held
// as the integer M = m * 2^63 (below 10 * 2^63, 67 bits), the product needs
// no normalising, and its rounding is to a multiple of 2, 4 or 8 for a
// product in [2, 4), [4, 8) or [8, 10). The rounded product stays below
// ten: F * 10 is at most 10 * 2^63 - 10, whose nearest multiple of 8 is
// 10 * 2^63 - 8. No flags are kept: nothing but inexact can arise.
struct xdigits {
  std::uint64_t lo, hi;  // M = hi * 2^64 + lo, hi below 8
};

// The digit state of m, with 1 <= m < 10 or m = 0.
inline xdigits x_digits_of(xreal m) {
  if (m.sig == 0) return {0, 0};
  int e = static_cast<int>(x_exp(m)) - kXBias;  // 0 to 3
  return {m.sig << e, e == 0 ? 0 : m.sig >> (64 - e)};
}

// m as an extended real again.
inline xreal x_digits_value(const xdigits& m) {
  if (m.hi == 0 && m.lo == 0) return {0, 0};
  int top = m.hi ? 127 - std::countl_zero(m.hi) : 63 - std::countl_zero(m.lo);  // the leading one
  std::uint64_t sig = top == 63 ? m.lo
                      : top > 63 ? (m.hi << (127 - top)) | (m.lo >> (top - 63))
                                 : m.lo << (63 - top);
  return {sig, static_cast<std::uint16_t>(kXBias + top - 63)};
}

inline unsigned x_digit_step(xdigits& m) {
  using xdetail::u128;
  constexpr std::uint64_t fraction = (1ull << 63) - 1;
  unsigned d = static_cast<unsigned>((m.hi << 1) | (m.lo >> 63));
  u128 p = static_cast<u128>(m.lo & fraction) * 10u;
  std::uint64_t lo = static_cast<std::uint64_t>(p), hi = static_cast<std::uint64_t>(p >> 64);
  // Bits to round off: 0 below 2, then 1, 2 or 3 (p below 2^67).
  unsigned sh = static_cast<unsigned>(hi > 0) + (hi > 1) + (hi > 3);
  std::uint64_t unit = 1ull << sh;
  // Round to a multiple of unit, to nearest, ties to even: add just under
  // half a unit, and one more when the kept part is odd.
  std::uint64_t odd = (lo >> sh) & 1 & static_cast<std::uint64_t>(sh != 0);
  std::uint64_t sum = lo + ((unit >> 1) - static_cast<std::uint64_t>(sh != 0) + odd);
  m.hi = hi + static_cast<std::uint64_t>(sum < lo);
  m.lo = sum & ~(unit - 1);
  return d;
}

}  // namespace platform
