// SPDX-License-Identifier: MIT
// The extended real's short paths, inline, for normal operands with a
// normal result; the general paths are out of line (arith.cc).
#pragma once

#include <cstdint>

#include "xreal/detail.h"

namespace xr {

// Handles normal operands inline: each arithmetic path forms a significand with its top bit set
// plus the bits below it, and lets round_normal round once and pack. When an operand is not normal
// or the rounded exponent leaves the normal range, the untouched flags and the operands go to the
// general path, which starts over. Subtraction reduces to addition, and the three predicates to
// the quiet comparison.
inline xreal x_mul(xreal a, xreal b, unsigned& flags) {
  using namespace xdetail;
  if (is_normal(a) && is_normal(b)) {
    u128 p = static_cast<u128>(a.sig) * b.sig;
    // The + 1 presumes a product of 2 or more: 1.5 * 1.5 gives 16384 and keeps it, while 1 * 1
    // sets only bit 126, so the shift below brings e back to 16383.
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
    int e = static_cast<int>(x_exp(a)) - static_cast<int>(x_exp(b)) + kXBias;
    std::uint64_t lo;
    // lo is only a rest class for rounding, not further quotient bits. For 1 / 3, e starts at
    // 16382 and is lowered to 16381.
    std::uint64_t q = divide_significands(a.sig, b.sig, e, lo);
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
      // Leading bits start at 126, leaving bit 127 for the carry; at d = 63 b's lowest bit lands
      // on bit 0.
      u128 s = (static_cast<u128>(a.sig) << 63) + ((static_cast<u128>(b.sig) << 63) >> d);
      int e = static_cast<int>(x_exp(a));
      std::uint64_t hi, lo;
      if (s >> 127) {
        hi = static_cast<std::uint64_t>(s >> 64);
        lo = static_cast<std::uint64_t>(s);
        e += 1;
      } else {
        hi = static_cast<std::uint64_t>(s >> 63);
        // Drops bit 63, already hi's lowest bit, and top-aligns the rest.
        lo = static_cast<std::uint64_t>(s) << 1;
      }
      xreal r;
      if (round_normal(x_sign(a), e, hi, lo, flags, r)) return r;
    }
  }
  return add_any(a, b, flags);
}

inline xreal x_sub(xreal a, xreal b, unsigned& flags) {
  // Negating only after the test keeps a NaN's sign intact for sub_any.
  if (xdetail::is_normal(a) && xdetail::is_normal(b)) return x_add(a, x_neg(b), flags);
  return xdetail::sub_any(a, b, flags);
}

inline xorder x_compare_quiet(xreal a, xreal b, unsigned& flags) {
  if (xdetail::is_normal(a) && xdetail::is_normal(b)) {
    bool sa = x_sign(a), sb = x_sign(b);
    if (sa != sb) return sa ? xorder::less : xorder::greater;
    if (a.se == b.se && a.sig == b.sig) return xorder::equal;
    bool below = a.se != b.se ? a.se < b.se : a.sig < b.sig;
    // Magnitude order reverses for negatives: -2 against -1 has se 0xC000 over 0xBFFF, so below is
    // false and the answer is less.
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
// Not the negation of x_less, which would make unordered operands true.
inline bool x_greater_equal(xreal a, xreal b, unsigned& flags) {
  xorder o = x_compare_quiet(a, b, flags);
  return o == xorder::greater || o == xorder::equal;
}

}  // namespace xr
