// SPDX-License-Identifier: MIT
// The 80-bit extended real carried out in integer arithmetic, so that every
// machine computes the same bits as the x87 unit does under the run's
// settings (precision control 64 bits, round to nearest, ties to even, every
// exception masked).
//
// Each operation returns its result as the unit would deliver it with the
// exception masked, and ORs the exception flags it raised into `flags`, in
// the status word's bit positions. A caller that wants the unit's traps
// tests those flags against its own mask.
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

// The four operations, each rounded once to 64 bits.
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

// The host's long double and the model. Where long double is the extended
// type itself the two are a copy of bits; where it is wider (binary128) the
// way in rounds to nearest, ties to even, into the extended range (flags as
// a store to the extended type would raise them), and the way out is exact.
xreal x_from_host(long double v, unsigned& flags);
long double x_to_host(xreal a);

// The digit step on a mantissa m with 0 <= m < 10 held in its fields as
// m = S * 2^(e - 63), S's top bit set (or S = 0 for m = 0): returns
// d = trunc(m) and leaves m = (m - d) * 10, the subtraction exact and the
// product rounded to 64 bits, to nearest, ties to even. Neither step can
// leave the normal range or raise anything but inexact, so no flags are
// kept; the exactness of the step is what the format's digits rest on.
struct xdigits {
  std::uint64_t S;
  int e;
};

// The fields of a positive normal or zero mantissa below ten.
inline xdigits x_digits_of(xreal m) {
  if (m.sig == 0) return {0, 0};
  return {m.sig, static_cast<int>(x_exp(m)) - kXBias};
}

inline unsigned x_digit_step(xdigits& m) {
  __extension__ typedef unsigned __int128 u128;
  unsigned d = 0;
  if (m.S == 0) return 0;
  if (m.e >= 0) {  // m >= 1; m < 10, so e <= 3
    int shift = 63 - m.e;
    d = static_cast<unsigned>(m.S >> shift);
    m.S -= static_cast<std::uint64_t>(d) << shift;  // exact
    if (m.S == 0) return d;
    int z = std::countl_zero(m.S);
    m.S <<= z;
    m.e -= z;
  }
  // Times ten: S * 10 lies in [10 * 2^63, 10 * 2^64), an exact product of
  // 67 or 68 bits; keeping its top 64 drops 3 or 4 bits to round with.
  // Rounding never carries out of 64 bits: with 4 bits dropped the top part
  // is at most 10 * 2^60; with 3 dropped it reaches 2^64 - 1 only for
  // S * 10 = 2^67 - 8, the one multiple of ten in [2^67 - 8, 2^67), and that
  // product is exact.
  u128 p = static_cast<u128>(m.S) * 10u;
  int sh = 3 + static_cast<int>((p >> 67) != 0);
  std::uint64_t q = static_cast<std::uint64_t>(p >> sh);
  std::uint64_t rem = static_cast<std::uint64_t>(p) & ((1u << sh) - 1);
  std::uint64_t half = 1u << (sh - 1);
  m.e += sh;
  q += static_cast<std::uint64_t>((rem > half) | ((rem == half) & (q & 1)));  // ties to even
  m.S = q;
  return d;
}

}  // namespace platform
