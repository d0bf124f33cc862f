// SPDX-License-Identifier: MIT
// The real format against a correctly rounded multiple-precision library
// at 64 bits: its rounding table, the mean's texts by the format's own
// steps carried out in the library, and the values the format's tests name
// by their decimals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

// clang-format off
#include <cstdio>
#include <stdint.h>
#include <gmp.h>
#include <mpfr.h>
// clang-format on

#include "console/rounding_table.h"
#include "xreal/xreal.h"
#include "tests/support/extended_values.h"
#include "tests/console/mean_texts.h"
#include "tests/console/reference_digits.h"
#include "tests/support/mpfr_oracle.h"

namespace {

using testing_support::num;
using testing_support::range;
using testing_support::take;

TEST(RealFormatAgainstMultiplePrecision, TheRoundingTableIsTheNearestToEachHalfUnit) {
  range::wide().use();
  for (int k = 0; k <= 20; ++k) {
    num t;
    std::string text = "5e-" + std::to_string(k + 1);
    mpfr_set_str(t.v, text.c_str(), 10, MPFR_RNDN);
    EXPECT_TRUE(xr::x_same_bits(take(t.v), console::kRoundingTable[k])) << k;
  }
}

// The mean's text by the format's steps carried out in the library at 64
// bits (every value met here is normal), in the general notation with six
// decimals.
std::string reference_text(float x) {
  range::wide().use();
  num m, p, b, tmp;
  mpfr_set_flt(m.v, x, MPFR_RNDN);
  std::string sign = mpfr_sgn(m.v) < 0 ? "-" : "";
  if (mpfr_zero_p(m.v)) return "0";
  mpfr_abs(m.v, m.v, MPFR_RNDN);
  int E = static_cast<int>((mpfr_get_exp(m.v) - 1) * 2466 / 8192);
  if (E != 0) {
    mpfr_set_ui(b.v, 10, MPFR_RNDN);
    mpfr_set_ui(p.v, 1, MPFR_RNDN);
    for (int n = E < 0 ? -E : E; n != 0;) {
      if (n & 1) {
        mpfr_mul(p.v, b.v, p.v, MPFR_RNDN);
        n -= 1;
      } else {
        mpfr_mul(b.v, b.v, b.v, MPFR_RNDN);
        n /= 2;
      }
    }
    if (E < 0) mpfr_mul(m.v, m.v, p.v, MPFR_RNDN);
    else mpfr_div(m.v, m.v, p.v, MPFR_RNDN);
  }
  if (mpfr_cmp_ui(m.v, 1) < 0) {
    mpfr_mul_ui(m.v, m.v, 10, MPFR_RNDN);
    E -= 1;
  }
  const int P = 6;
  bool scientific = E < -4 || E > P;
  if (scientific && mpfr_cmp_ui(m.v, 10) >= 0) {
    mpfr_div_ui(m.v, m.v, 10, MPFR_RNDN);
    E += 1;
  }
  int k = scientific ? P : E + P;
  mpfr_set_str(tmp.v, ("5e-" + std::to_string(k + 1)).c_str(), 10, MPFR_RNDN);
  mpfr_add(m.v, m.v, tmp.v, MPFR_RNDN);
  if (mpfr_cmp_ui(m.v, 10) >= 0) {
    mpfr_div_ui(m.v, m.v, 10, MPFR_RNDN);
    E += 1;
  }
  auto digit = [&] {
    long d = mpfr_get_si(m.v, MPFR_RNDZ);
    mpfr_sub_si(m.v, m.v, d, MPFR_RNDN);  // exact
    mpfr_mul_ui(m.v, m.v, 10, MPFR_RNDN);
    return static_cast<char>('0' + d);
  };
  std::string t = testing_support::reference_digits(E, P, scientific, digit);
  return sign + t;
}

// A sample of the means of every count from 1 to 300 (every 61st total, the
// exact ties at 1/128 among them), and the means themselves: the library's
// division rounded to 64 bits and then to single precision.
TEST(RealFormatAgainstMultiplePrecision, MeanTextsOnASample) {
  int mismatches = 0;
  for (int count = 1; count <= 300; ++count) {
    for (int sum = -32768; sum <= 32767; sum += 61) {
      float mean = testing_support::model_mean(sum, count);
      num q, s(24), a, c;
      range::wide().use();
      mpfr_set_si(a.v, sum, MPFR_RNDN);
      mpfr_set_si(c.v, count, MPFR_RNDN);
      mpfr_div(q.v, a.v, c.v, MPFR_RNDN);
      mpfr_set(s.v, q.v, MPFR_RNDN);
      float want = mpfr_get_flt(s.v, MPFR_RNDN);
      std::string text = testing_support::mean_text(mean), ref = reference_text(want);
      if ((std::memcmp(&want, &mean, 4) != 0 || text != ref) && ++mismatches <= 5) {
        ADD_FAILURE() << sum << "/" << count << ": model " << text << ", reference " << ref;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The encodings the format's tests name by their decimals are those
// decimals rounded to the extended format, to nearest.
TEST(RealFormatAgainstMultiplePrecision, TheNamedTestValuesAreTheirDecimalsRounded) {
  for (const auto& n : testing_support::kNamedExtended) {
    EXPECT_TRUE(xr::x_same_bits(n.value, testing_support::extended_of(n.decimal))) << n.decimal;
  }
}

}  // namespace
