// SPDX-License-Identifier: MIT
// The software extended real against a correctly rounded multiple-precision
// library at 64 bits, with the extended format's exponent range and its
// denormals: an independent check on machines without an x87 unit. NaNs
// and the encodings the unit rejects have no counterpart there; the x87
// comparison covers them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>

// clang-format off
#include <cstdio>
#include <stdint.h>
#include <gmp.h>
#include <mpfr.h>
// clang-format on

#include "xreal/xreal.h"
#include "tests/support/mpfr_oracle.h"
#include "tests/xreal/operands.h"

namespace {

using xr::xreal;
using testing_support::num;
using testing_support::put;
using testing_support::range;
using testing_support::rng;
using testing_support::take;

std::string show(xreal a) {
  std::ostringstream s;
  s << std::hex << a.se << ":" << a.sig;
  return s.str();
}

// |x| < 2^e for a regular (finite nonzero) x.
bool below_power(const mpfr_t x, long e) {
  return mpfr_regular_p(x) && mpfr_get_exp(x) <= e;
}

using mpfr_op = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// a op b rounded into the extended format, with the flags the unit would
// raise (denormal aside): invalid, zero-divide and overflow as the library
// reports them; inexact from the final rounding; underflow when the result
// is tiny after rounding to 64 bits with an unbounded exponent, and inexact.
xreal reference(mpfr_op f, xreal a, xreal b, unsigned& flags) {
  num x, y, r, w;
  range::wide().use();
  put(x.v, a);
  put(y.v, b);
  f(w.v, x.v, y.v, MPFR_RNDN);
  bool tiny = below_power(w.v, -16382);

  range::extended().use();
  mpfr_clear_flags();
  int t = f(r.v, x.v, y.v, MPFR_RNDN);
  t = mpfr_check_range(r.v, t, MPFR_RNDN);
  t = mpfr_subnormalize(r.v, t, MPFR_RNDN);
  flags = 0;
  if (mpfr_nanflag_p()) flags |= xr::kFlagInvalid;
  if (mpfr_divby0_p()) flags |= xr::kFlagZeroDivide;
  if (mpfr_overflow_p()) flags |= xr::kFlagOverflow | xr::kFlagInexact;
  if (t != 0) flags |= xr::kFlagInexact;
  if (tiny && t != 0) flags |= xr::kFlagUnderflow;
  xreal out = take(r.v);
  range::wide().use();
  return out;
}

TEST(ExtendedRealAgainstMultiplePrecision, ArithmeticOnFiniteAndInfiniteOperands) {
  std::vector<xreal> edges = testing_support::edge_operands(false);
  for (bool neg : {false, true}) edges.push_back(testing_support::make(neg, 0x7FFF, 1ull << 63));
  const struct {
    mpfr_op ref;
    xreal (*model)(xreal, xreal, unsigned&);
    const char* name;
  } ops[] = {{mpfr_add, xr::x_add, "+"}, {mpfr_sub, xr::x_sub, "-"},
             {mpfr_mul, xr::x_mul, "*"}, {mpfr_div, xr::x_div, "/"}};
  for (const auto& o : ops) {
    int mismatches = 0;
    auto check = [&](xreal a, xreal b) {
      unsigned fr, fm = 0;
      xreal rr = reference(o.ref, a, b, fr);
      xreal rm = o.model(a, b, fm);
      fm &= ~xr::kFlagDenormal;
      // The library's answer to an invalid operation is its NaN; the unit's
      // is the default NaN, which take() gives for it.
      if ((!xr::x_same_bits(rr, rm) || fr != fm) && ++mismatches <= 5) {
        ADD_FAILURE() << show(a) << " " << o.name << " " << show(b) << ": reference " << show(rr)
                      << "/" << fr << ", model " << show(rm) << "/" << fm;
      }
    };
    for (xreal a : edges)
      for (xreal b : edges) check(a, b);
    rng r{0xC0FFEEull + static_cast<std::uint64_t>(o.name[0])};
    for (int i = 0; i < 40000; ++i) {
      int ca = testing_support::random_centre(r), cb = r.below(3) == 0 ? testing_support::random_centre(r) : ca;
      check(testing_support::random_operand(r, ca), testing_support::random_operand(r, cb));
    }
    EXPECT_EQ(mismatches, 0) << o.name;
  }
}

TEST(ExtendedRealAgainstMultiplePrecision, RoundingToSinglePrecision) {
  std::vector<xreal> v = testing_support::edge_operands(false);
  rng r{31337};
  for (int i = 0; i < 100000; ++i) {
    static const int centres[] = {16383, 16383 - 126, 16383 - 149, 16383 + 127};
    xreal a = testing_support::random_operand(r, centres[r.below(4)]);
    if (r.below(3) == 0) a.sig = (a.sig & ~0xFFFFFFFFFFull) | (r.below(2) ? 0x8000000000ull : 0);
    v.push_back(a);
  }
  int mismatches = 0;
  for (xreal a : v) {
    num x, w(24), s(24);
    range::wide().use();
    put(x.v, a);
    mpfr_set(w.v, x.v, MPFR_RNDN);
    bool tiny = below_power(w.v, -126);
    range::single().use();
    mpfr_clear_flags();
    int t = mpfr_set(s.v, x.v, MPFR_RNDN);
    t = mpfr_check_range(s.v, t, MPFR_RNDN);
    t = mpfr_subnormalize(s.v, t, MPFR_RNDN);
    unsigned fr = 0;
    if (mpfr_overflow_p()) fr |= xr::kFlagOverflow | xr::kFlagInexact;
    if (t != 0) fr |= xr::kFlagInexact;
    if (tiny && t != 0) fr |= xr::kFlagUnderflow;
    float want = mpfr_get_flt(s.v, MPFR_RNDN);
    range::wide().use();
    unsigned fm = 0;
    float got = xr::x_to_float(a, fm);
    if ((std::memcmp(&want, &got, 4) != 0 || fr != fm) && ++mismatches <= 5) {
      ADD_FAILURE() << show(a) << ": reference " << want << "/" << fr << ", model " << got << "/" << fm;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
