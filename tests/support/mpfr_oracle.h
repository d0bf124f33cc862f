// SPDX-License-Identifier: MIT
// The extended real in the terms of a correctly rounded multiple-precision
// library: exact values of operands, results rounded into the extended
// format, and decimal texts read as the compiler reads a long double
// literal on x86 (to nearest, with the extended range and its denormals),
// so that tests name extended values the same way on every machine.
#pragma once

#include <cstdint>

// clang-format off
#include <cstdio>
#include <stdint.h>
#include <gmp.h>
#include <mpfr.h>
// clang-format on

#include "xreal/xreal.h"

namespace testing_support {

using xr::xreal;

// A number of `prec` bits, freed at scope end.
struct num {
  mpfr_t v;
  explicit num(mpfr_prec_t prec = 64) { mpfr_init2(v, prec); }
  ~num() { mpfr_clear(v); }
  num(const num&) = delete;
  num& operator=(const num&) = delete;
};

// The exponent ranges the library works in: the extended format's (smallest
// denormal 2^-16445 = 0.5 * 2^-16444, largest below 2^16384), the single
// format's, and the widest it has, for judging tininess with an unbounded
// exponent.
struct range {
  mpfr_exp_t emin, emax;
  static range extended() { return {-16444, 16384}; }
  static range single() { return {-148, 128}; }
  static range wide() { return {mpfr_get_emin_min(), mpfr_get_emax_max()}; }
  void use() const {
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
  }
};

// The exact value of a finite or infinite operand.
inline void put(mpfr_t x, xreal a) {
  bool neg = xr::x_sign(a);
  if (xr::x_is_inf(a)) {
    mpfr_set_inf(x, neg ? -1 : 1);
  } else if (a.sig == 0) {
    mpfr_set_zero(x, neg ? -1 : 1);
  } else {
    int e = xr::x_exp(a) == 0 ? 1 - 16383 : static_cast<int>(xr::x_exp(a)) - 16383;
    mpfr_set_uj_2exp(x, a.sig, e - 63, MPFR_RNDN);  // exact: 64 bits
    if (neg) mpfr_neg(x, x, MPFR_RNDN);
  }
}

// The extended encoding of a value the library rounded into the extended
// range.
inline xreal take(const mpfr_t x) {
  std::uint16_t s = mpfr_signbit(x) ? 0x8000u : 0u;
  if (mpfr_nan_p(x)) return xr::kXDefaultNaN;
  if (mpfr_inf_p(x)) return {1ull << 63, static_cast<std::uint16_t>(s | 0x7FFF)};
  if (mpfr_zero_p(x)) return {0, s};
  mpfr_exp_t e = mpfr_get_exp(x);  // x = f * 2^e, 1/2 <= |f| < 1
  num t;
  mpfr_mul_2si(t.v, x, 64 - e, MPFR_RNDN);
  mpfr_abs(t.v, t.v, MPFR_RNDN);
  std::uint64_t sig = mpfr_get_uj(t.v, MPFR_RNDN);
  long biased = static_cast<long>(e) - 1 + 16383;
  if (biased >= 1) return {sig, static_cast<std::uint16_t>(s | biased)};
  return {sig >> (1 - biased), s};
}

// The decimal text rounded into the extended format.
inline xreal extended_of(const char* decimal) {
  num x;
  range::extended().use();
  int t = mpfr_set_str(x.v, decimal, 10, MPFR_RNDN);
  t = mpfr_check_range(x.v, t, MPFR_RNDN);
  mpfr_subnormalize(x.v, t, MPFR_RNDN);
  xreal r = take(x.v);
  range::wide().use();
  return r;
}

}  // namespace testing_support
