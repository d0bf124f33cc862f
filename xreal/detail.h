// SPDX-License-Identifier: MIT
// The extended real's internals, shared by its operations and the short
// paths: operands taken apart into a normalised significand and an
// unbounded exponent, the division step and the rounding steps.
#pragma once

#include <bit>
#include <cstdint>

#include "xreal/value.h"
#include "xreal/wide.h"

namespace xr::xdetail {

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

// Whether a kept part rounds up, to nearest, ties to even, given rest, the
// bits below it top-aligned (a half is 2^63; any bit that lies lower still
// is folded into rest's lowest bit).
constexpr bool rounds_up(std::uint64_t kept, std::uint64_t rest) {
  constexpr std::uint64_t half = 1ull << 63;
  return rest > half || (rest == half && (kept & 1));
}

// Rounds hi:lo (hi's top bit set, lo the bits below it) to hi, adding one
// to the biased exponent e on a carry; inexact when lo held anything.
// Result: the packed value when e stays in the normal range, else false and
// nothing changed but hi and e.
inline bool round_normal(bool sign, int& e, std::uint64_t& hi, std::uint64_t lo, unsigned& flags,
                         xreal& r) {
  if (rounds_up(hi, lo) && ++hi == 0) {
    hi = 1ull << 63;
    e += 1;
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
#elif defined(__SIZEOF_INT128__)
  q = static_cast<std::uint64_t>(n / d);
  rem = static_cast<std::uint64_t>(n) - q * d;  // below d: fits
#else
  divide_pair(n, d, q, rem);
#endif
}

// The quotient a_sig / b_sig of two significands with their top bits set,
// to 64 bits, its own top bit set, with e lowered by one when a_sig <
// b_sig; below, what lies past its 64 bits as a rest for rounds_up:
// nothing, under a half, a half or over it (the remainder against half the
// divisor).
inline std::uint64_t divide_significands(std::uint64_t a_sig, std::uint64_t b_sig, int& e,
                                         std::uint64_t& below) {
  u128 n = static_cast<u128>(a_sig) << 63;
  if (a_sig < b_sig) {
    n <<= 1;
    e -= 1;
  }
  std::uint64_t q, rem;
  divide(n, b_sig, q, rem);
  std::uint64_t other = b_sig - rem;  // rem is below b_sig: 2 * rem against b_sig
  below = rem == 0 ? 0
          : rem > other ? 0xC000000000000000ull
          : rem == other ? 0x8000000000000000ull
                         : 0x4000000000000000ull;
  return q;
}

// A finite nonzero value sig * 2^(exp - 63), sig's top bit set.
struct unpacked {
  bool sign;
  int exp;
  std::uint64_t sig;
};

// a must be finite and nonzero (a pseudo-denormal counts as the exponent 1
// value it stands for).
inline unpacked unpack(xreal a) {
  unsigned e = x_exp(a);
  if (e != 0) return {x_sign(a), static_cast<int>(e) - kXBias, a.sig};
  int z = std::countl_zero(a.sig);
  return {x_sign(a), 1 - kXBias - z, a.sig << z};
}

inline bool is_denormal(xreal a) { return x_exp(a) == 0 && a.sig != 0; }
inline bool is_signalling(xreal a) { return x_is_nan(a) && ((a.sig >> 62) & 1) == 0; }
inline xreal quiet(xreal a) { return {a.sig | (1ull << 62), a.se}; }
inline xreal infinity(bool sign) {
  return {1ull << 63, static_cast<std::uint16_t>((sign ? 0x8000u : 0u) | kXExpMax)};
}
inline xreal zero(bool sign) { return {0, static_cast<std::uint16_t>(sign ? 0x8000u : 0u)}; }

// The value sig * 2^(exp - 127) (sig nonzero), rounded to 64 bits, to
// nearest, ties to even, with the masked responses: overflow gives an
// infinity (overflow, inexact); a result below the normal range is
// delivered denormalised (underflow when it is both tiny after rounding and
// inexact). inexact whenever bits were lost.
xreal round_pack(bool sign, int exp, u128 sig, unsigned& flags);

}  // namespace xr::xdetail
