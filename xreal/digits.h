// SPDX-License-Identifier: MIT
// The real-number format's digit step on the extended real, inline: it runs
// once per digit written.
#pragma once

#include <bit>
#include <cstdint>

#include "xreal/detail.h"

namespace xr {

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

}  // namespace xr
