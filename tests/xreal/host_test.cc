// SPDX-License-Identifier: MIT
// The tests' conversions between the host's long double and the extended
// real: the way out is exact and the way back gives the same bits; where
// long double is binary128 the way in rounds like a correctly rounded
// library at 64 bits with the extended range. Only where long double holds
// every extended real (tests/support/host.h).
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

// clang-format off
#include <cstdio>
#include <stdint.h>
#include <gmp.h>
#include <mpfr.h>
// clang-format on

#include "xreal/xreal.h"
#include "tests/support/host.h"
#include "tests/xreal/operands.h"

#if AVERAGE_HOST_HOLDS_EXTENDED

namespace {

using xr::xreal;
using testing_support::x_from_host;
using testing_support::x_to_host;

TEST(HostLongDouble, EveryExtendedValueGoesOutExactlyAndComesBackTheSame) {
  std::vector<xreal> v = testing_support::edge_operands(false);
  for (bool neg : {false, true}) {
    v.push_back(testing_support::make(neg, 0x7FFF, 1ull << 63));
    v.push_back(testing_support::make(neg, 0x7FFF, 0xC000000000012345ull));
  }
  testing_support::rng r{2718};
  for (int i = 0; i < 100000; ++i) v.push_back(testing_support::random_operand(r, testing_support::random_centre(r)));
  int mismatches = 0;
  for (xreal a : v) {
    unsigned f = 0;
    xreal back = x_from_host(x_to_host(a), f);
    if ((!xr::x_same_bits(back, a) || f != 0) && ++mismatches <= 5) {
      ADD_FAILURE() << std::hex << a.se << ":" << a.sig << " came back " << back.se << ":" << back.sig;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(x_to_host(xr::x_from_int16(-3)), -3.0L);
  EXPECT_EQ(x_to_host({0xA000000000000000ull, 16383 + 3}), 10.0L);
  EXPECT_EQ(x_to_host({1, 0}) > 0, true);  // the smallest denormal is no zero
}

#if __LDBL_MANT_DIG__ == 113

// A binary128 value from its fields.
long double quad(bool neg, unsigned e, std::uint64_t hi48, std::uint64_t lo) {
  std::uint64_t w[2] = {lo, (neg ? 1ull << 63 : 0) | (static_cast<std::uint64_t>(e) << 48) | (hi48 & 0xFFFFFFFFFFFFull)};
  return testing_support::quad_value(w);
}

TEST(HostLongDouble, WiderValuesRoundToNearestEvenIntoTheExtendedRange) {
  mpfr_t q, x, w;
  mpfr_init2(q, 113);
  mpfr_init2(x, 64);
  mpfr_init2(w, 64);
  testing_support::rng r{1618};
  int mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    static const unsigned centres[] = {16383, 1, 0x7FFE, 0, 16383 - 16445 + 16383};
    int e = static_cast<int>(centres[r.below(5)]) + r.below(121) - 60;
    if (e < 0) e = 0;
    if (e > 0x7FFE) e = 0x7FFE;
    std::uint64_t lo = r.next(), hi = r.next();
    switch (r.below(3)) {
      case 0: lo = (lo & ~((1ull << 49) - 1)) | (r.below(2) ? 1ull << 48 : 0); break;  // ties
      case 1: hi |= 0xFFFFFFFFFFFFull, lo |= ~0ull << 49; break;                     // carries
      default: break;
    }
    long double v = quad(r.below(2), static_cast<unsigned>(e), hi, lo);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_set_ld(q, v, MPFR_RNDN);  // exact
    mpfr_set(w, q, MPFR_RNDN);
    bool tiny = mpfr_regular_p(w) && mpfr_get_exp(w) <= -16382;
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_clear_flags();
    int t = mpfr_set(x, q, MPFR_RNDN);
    t = mpfr_check_range(x, t, MPFR_RNDN);
    t = mpfr_subnormalize(x, t, MPFR_RNDN);
    unsigned want = 0;
    if (mpfr_overflow_p()) want |= xr::kFlagOverflow | xr::kFlagInexact;
    if (t != 0) want |= xr::kFlagInexact;
    if (tiny && t != 0) want |= xr::kFlagUnderflow;
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    long double expect = mpfr_get_ld(x, MPFR_RNDN);  // exact: 64 bits fit
    unsigned got_flags = 0;
    xreal got = x_from_host(v, got_flags);
    long double back = x_to_host(got);
    std::uint64_t wb[2], we[2];
    testing_support::quad_words(back, wb);
    testing_support::quad_words(expect, we);
    if ((wb[0] != we[0] || wb[1] != we[1] || got_flags != want) && ++mismatches <= 5) {
      ADD_FAILURE() << "value " << i << ": flags " << got_flags << " want " << want;
    }
  }
  mpfr_clears(q, x, w, static_cast<mpfr_ptr>(nullptr));
  EXPECT_EQ(mismatches, 0);
}

#endif  // binary128

}  // namespace

#endif  // AVERAGE_HOST_HOLDS_EXTENDED
