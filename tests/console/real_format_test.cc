// SPDX-License-Identifier: MIT
// The real-number text format, written through cout onto a real pipe.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "console/real_format.h"
#include "console/streams.h"
#include "platform/fpu.h"
#include "xreal/xreal.h"
#include "tests/support/extended_values.h"
#include "tests/support/host.h"
#if !AVERAGE_HOST_HOLDS_EXTENDED
#include "tests/support/mpfr_oracle.h"
#endif
#if defined(__x86_64__)
#include "tests/console/x87_reference_format.h"
#endif
#include "os_support.h"
#include "tests/support/streams.h"

using console::cout;
using console::ios;
using xr::xreal;
using testing_support::extended;
using testing_support::streams;

namespace {

// The text cout writes for x under the given format state.
std::string text_of(xreal x, std::uint32_t flags = 0, int precision = 0, int width = 0) {
  streams s;
  cout.setf(flags);
  cout.x_precision = static_cast<std::int16_t>(precision);
  cout.x_width = static_cast<std::int16_t>(width);
  cout << x;
  EXPECT_EQ(cout.x_width, 0);
  cout.flush();
  return s.out.drain();
}

std::string text_of(float x, std::uint32_t flags = 0, int precision = 0, int width = 0) {
  return text_of(xr::x_from_float(x), flags, precision, width);
}

// The ends of the extended range.
constexpr xreal kLargest = {~0ull, 0x7FFE};
constexpr xreal kSmallestNormal = {1ull << 63, 1};
constexpr xreal kSmallestDenormal = {1, 0};

TEST(RealFormat, TheDialoguesQuotients) {
  const struct { int sum, count; const char* want; } cases[] = {
      {7, 2, "3.5"},          {60, 3, "20"},           {4, 3, "1.333333"},
      {1, 3, "0.333333"},     {2, 3, "0.666667"},      {1, 7, "0.142857"},
      {100, 3, "33.333332"},  {32767, 3, "10922.333008"},
      {-32768, 3, "-10922.666992"},                    {-7, 2, "-3.5"},
      {0, 5, "0"},            {0, -5, "0"},            {32767, 1, "32767"},
      {-32768, 1, "-32768"},  {-5536, 2, "-2768"},     {1, 300, "0.003333"},
      {1, 30000, "3.333333e-05"},                      {-3, 32767, "-9.155553e-05"},
      // Counts above the table's 300: the decimal exponent found for the
      // mean is truncated toward zero, which keeps this one in fixed form.
      {1, 9000, "0.000111"},                           {-1, 9000, "-0.000111"},
      // Exact ties at the sixth decimal go the way the extended steps take them.
      {1, 128, "0.007813"},   {3, 128, "0.023437"},    {129, 128, "1.007812"},
      {-2045, 128, "-15.976562"}, {-32759, 128, "-255.929687"},
      {-32757, 128, "-255.914063"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sum << "/" << c.count);
    float mean = platform::fpu_mean(static_cast<std::int16_t>(c.sum), static_cast<std::int16_t>(c.count));
    EXPECT_EQ(text_of(mean), c.want);
  }
}

TEST(RealFormat, CarriesAndMantissasOfTenOrMore) {
  const struct { float x; const char* want; } cases[] = {
      {0.99999988079071044921875f, "1"},
      {0.099999986588954925537109375f, "0.1"},
      {9.9999999f, "10"},
      {12.5f, "12.5"}, {100.0f, "100"}, {1000.0f, "1000"}, {12345.0f, "12345"},
      {15.9999f, "15.9999"}, {127.0f, "127"}, {1023.5f, "1023.5"}, {16383.0f, "16383"},
      {10000000.0f, "10000000"}, {12345678.0f, "12345678"}, {20000000.0f, "2e+07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(text_of(c.x), c.want);
  }
}

TEST(RealFormat, FlagsPrecisionAndWidth) {
  const float third30k = 1.0f / 30000.0f;
  const struct {
    float x;
    std::uint32_t flags;
    int precision, width;
    const char* want;
  } cases[] = {
      {3.5f, ios::showpoint, 0, 0, "3.500000"},
      {20.0f, ios::showpoint, 0, 0, "20.000000"},
      {0.0f, ios::showpoint, 0, 0, "0.000000"},
      {third30k, ios::uppercase, 0, 0, "3.333333E-05"},
      {3.5f, ios::showpos, 0, 0, "+3.5"},
      {0.0f, ios::showpos, 0, 0, "0"},
      {-0.0f, ios::showpos, 0, 0, "0"},
      {-3.5f, ios::showpos, 0, 0, "-3.5"},
      {third30k, ios::fixed, 0, 0, "0.000033"},
      {-0.0000001f, ios::fixed, 0, 0, "-0"},
      {3.5f, ios::scientific, 0, 0, "3.5e+00"},
      {100.0f, ios::scientific, 0, 0, "1e+02"},
      {0.0f, ios::scientific, 0, 0, "0e+00"},
      {0.0f, ios::scientific | ios::showpoint, 0, 0, "0.000000e+00"},
      {12.56f, ios::scientific, 1, 0, "1.3e+01"},
      {3.5f, ios::scientific | ios::fixed, 0, 0, "3.5"},
      {2.0f / 3.0f, 0, 2, 0, "0.67"},
      {4.0f / 3.0f, 0, 0, 0, "1.333333"},
      {4.0f / 3.0f, 0, -3, 0, "1.333333"},
      {32767.0f, 0, 3, 0, "3.277e+04"},
      {12345.0f, 0, 3, 0, "12345"},
      {third30k, 0, 1, 0, "3.3e-05"},
      {-3.5f, 0, 0, 8, "    -3.5"},
      {-3.5f, ios::internal, 0, 8, "-    3.5"},
      {-3.5f, ios::left, 0, 8, "-3.5    "},
      // Rounding at the position just below the last decimal's unit: half a
      // unit up like every other position, so the written value is nearest.
      {0.0006f, 0, 3, 0, "0.001"},
      {0.0004f, 0, 3, 0, "0"},
      {0.0000004f, ios::fixed, 0, 0, "0"},
      {0.0000006f, ios::fixed, 0, 0, "0.000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(text_of(c.x, c.flags, c.precision, c.width), c.want);
  }
}

TEST(RealFormat, ExtendedValues) {
  unsigned f = 0;
  const struct { xreal x; const char* want; } cases[] = {
      // Exponents of three and four digits.
      {extended("1e99"), "1e+99"},     {extended("1e100"), "1e+100"},
      {extended("-2.5e-100"), "-2.5e-100"},
      {extended("1e999"), "1e+999"},   {extended("1e1000"), "1e+1000"},
      {extended("3e-1005"), "3e-1005"},
      // Half a unit of the sixth decimal brings the mantissa to exactly ten.
      {xr::x_sub(extended("10"), extended("5e-7"), f), "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(text_of(c.x), c.want);
  }
}

TEST(RealFormat, InfinitiesAndNaNs) {
  const xreal inf = {1ull << 63, 0x7FFF}, nan = {0xC000000000000000ull, 0x7FFF};
  EXPECT_EQ(text_of(inf), "inf");
  EXPECT_EQ(text_of(xr::x_neg(inf)), "-inf");
  EXPECT_EQ(text_of(inf, ios::showpos), "+inf");
  EXPECT_EQ(text_of(nan, ios::showpos), "nan");
  EXPECT_EQ(text_of(xr::x_neg(nan), 0, 0, 5), "  nan");
}

// The classes keep their numbers: 3 below zero, 6 for either zero, 8 for
// anything else, a NaN and an encoding the unit rejects among them.
TEST(RealFormat, ClassesAsAComparisonWithZeroFindsThem) {
  using console::real_class;
  const xreal inf = {1ull << 63, 0x7FFF}, nan = {0xC000000000000000ull, 0x7FFF};
  const xreal unnormal = {0x4000000000000000ull, 0x3FFF};  // no leading bit
  const struct {
    xreal x;
    real_class want;
    std::int16_t value;
  } cases[] = {
      {xr::x_neg(extended("3.5")), real_class::negative, 3},
      {xr::x_neg(inf), real_class::negative, 3},
      {kSmallestDenormal, real_class::other, 8},
      {xr::x_neg(kSmallestDenormal), real_class::negative, 3},
      {{0, 0}, real_class::zero, 6},
      {{0, 0x8000}, real_class::zero, 6},
      {extended("3.5"), real_class::other, 8},
      {inf, real_class::other, 8},
      {nan, real_class::other, 8},
      {xr::x_neg(nan), real_class::other, 8},
      {unnormal, real_class::other, 8},
      {xr::x_neg(unnormal), real_class::other, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.x.sig << " " << c.x.se);
    EXPECT_EQ(console::fpclass(c.x), c.want);
    EXPECT_EQ(static_cast<std::int16_t>(console::fpclass(c.x)), c.value);
  }
}

TEST(RealFormat, SinglePrecisionEdgesTakenApartFromTheirOwnBits) {
  const struct { float x; const char* want; } cases[] = {
      {FLT_TRUE_MIN, "1.401298e-45"}, {-FLT_TRUE_MIN, "-1.401298e-45"},
      {3e-40f, "2.999998e-40"},       {FLT_MIN, "1.175494e-38"},
      {FLT_MAX, "3.402823e+38"},      {HUGE_VALF, "inf"},
      {-HUGE_VALF, "-inf"},           {std::nanf(""), "nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    std::string direct;
    {
      streams s;
      cout << c.x;  // the single-precision insertion
      cout.flush();
      direct = s.out.drain();
    }
    EXPECT_EQ(direct, c.want);
    EXPECT_EQ(text_of(xr::x_from_float(c.x)), c.want);  // widened first
  }
}

TEST(RealFormat, TextsLongerThanTheUsualAreaAreWrittenWhole) {
  // Every decimal of a single-precision value is exact in the digit steps.
  EXPECT_EQ(text_of(1.0f / 3.0f, 0, 50), "0.3333333432674407958984375");
  std::string fifty = text_of(0.5f, ios::showpoint, 50, 60);
  EXPECT_EQ(fifty, std::string(8, ' ') + "0.5" + std::string(49, '0'));

  std::string big = text_of(1e30f, ios::fixed);
  ASSERT_EQ(big.find('.'), 31u);
  EXPECT_NEAR(std::strtold(big.c_str(), nullptr) / static_cast<long double>(1e30f), 1.0L, 1e-15L);

  std::string huge = text_of(kLargest, ios::fixed | ios::showpoint, 100);
  EXPECT_EQ(huge.size(), 4933u + 1u + 100u);
  EXPECT_EQ(huge.find('.'), 4933u);
  EXPECT_EQ(huge.substr(0, 17), "11897314953572317");  // 1.18973149535723176502e4932
}

// The scientific text of v reads back, mantissa against v scaled by its
// written exponent, to within a relative 1e-14: in the host's long double
// where it holds every extended value, else in multiple precision.
void expect_scientific_close(xreal x, const std::string& t) {
  std::size_t at = t.find('e');
  ASSERT_NE(at, std::string::npos) << t;
#if AVERAGE_HOST_HOLDS_EXTENDED
  long double v = testing_support::x_to_host(x);
  long double m = std::strtold(t.substr(0, at).c_str(), nullptr);
  int e = std::atoi(t.c_str() + at + 1);
  long double scaled = v / std::pow(10.0L, e / 2) / std::pow(10.0L, e - e / 2);
  EXPECT_NEAR(static_cast<double>(m / scaled), 1.0, 1e-14) << t;
#else
  testing_support::num exact(128), back(128), ratio(128);
  testing_support::range::wide().use();
  testing_support::put(exact.v, x);
  mpfr_set_str(back.v, t.c_str(), 10, MPFR_RNDN);
  mpfr_div(ratio.v, back.v, exact.v, MPFR_RNDN);
  EXPECT_NEAR(mpfr_get_d(ratio.v, MPFR_RNDN), 1.0, 1e-14) << t;
#endif
}

TEST(RealFormat, FarOutsideTheSinglePrecisionRange) {
  const xreal values[] = {kLargest,           kSmallestNormal,         kSmallestDenormal,
                          extended("1e-4940"), extended("3e4000"), extended("-7e-3000"),
                          extended("1e300"),   extended("2.5e-300")};
  for (xreal v : values) {
    SCOPED_TRACE(v.se);
    expect_scientific_close(v, text_of(v, ios::scientific, 15));
    expect_scientific_close(v, text_of(v, 0, 15));  // the general choice
  }
}

// The ends of the extended range (2^-16437 and the denormals below it) at
// precision 25: the decimals read back to the value.
TEST(RealFormat, DenormalsAtPrecision25) {
  for (xreal v : {kSmallestDenormal, xreal{1ull << 8, 0}, xreal{(1ull << 63) - 1, 0},
                  kSmallestNormal, kLargest}) {
    std::string t = text_of(v, ios::scientific, 25);
    SCOPED_TRACE(t);
    EXPECT_LE(t.find('e') - t.find('.') - 1, 25u);  // trailing zeros go
    expect_scientific_close(v, t);
  }
}

#if defined(__x86_64__)
// Far from the dialogue's means: floats near 1e28 and 1e-28 in the general
// notation at several precisions, against the reference carried out on the
// unit itself (whose exponents have two digits).
TEST(RealFormat, FloatsNear1e28And1e28thAgainstTheUnitsOwnSteps) {
  const float values[] = {1e28f,  std::nextafterf(1e28f, 0.0f), std::nextafterf(1e28f, 1e30f),
                          9.999999e27f, 1e-28f, std::nextafterf(1e-28f, 0.0f),
                          -3.3e-28f, 7.7e27f, 5e-29f, 2e28f};
  for (float x : values) {
    for (int p : {1, 6, 15, 20}) {
      SCOPED_TRACE(testing::Message() << x << " at precision " << p);
      EXPECT_EQ(text_of(x, 0, p), testing_support::x87_reference_text(x, p));
    }
  }
}
#endif

#if defined(__x86_64__)
// The far ends of the extended range, the denormals below 2^-16382 among
// them, in every digit of precisions up to 25, against the unit's own steps:
// the decomposition's scaling starts from the value's power of two, which a
// denormal has below its exponent field, and every digit past the
// fifteenth shows a scaling that started from the wrong one.
TEST(RealFormat, TheFarEndsOfTheExtendedRangeAgainstTheUnitsOwnSteps) {
  const xreal values[] = {kSmallestDenormal,
                          {1ull << 8, 0},
                          {0x00000000FFFFFFFFull, 0},
                          extended("1e-4940"),
                          {0x5555555555555555ull, 0},
                          {(1ull << 62), 0},  // 2^-16383, the largest power of two below the normals
                          {(1ull << 63) - 1, 0},
                          {0x123456789ull, 0x8000},  // negative
                          kSmallestNormal,
                          {0xC000000000000000ull, 1},
                          kLargest};
  for (xreal v : values) {
    for (int p : {6, 15, 19, 25}) {
      SCOPED_TRACE(testing::Message() << std::hex << v.sig << " " << v.se << std::dec << " at precision " << p);
      EXPECT_EQ(text_of(v, 0, p), testing_support::x87_reference_text(testing_support::x_to_host(v), p));
    }
  }
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The digit steps d = trunc(m), m = (m - d) * 10, each product rounded by
// the arithmetic unit itself, against the texts for mantissas with full
// 64-bit significands: from 1 up to below 10 the decomposition leaves m = x,
// and 60 decimals lie past the rounding table, so the text is the digit
// steps alone.
TEST(RealFormat, DigitStepsRoundEachProductLikeTheArithmeticUnit) {
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  char area[console::kRealAreaMax];
  const char* prefix;
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    long double x = std::ldexp(static_cast<long double>(seed | (1ull << 63)), -63 + i % 4);
    if (x >= 10) continue;
    unsigned f = 0;
    const console::real_style all60{console::real_notation::fixed, 60, true};
    console::real_text(testing_support::x_from_host(x, f), all60, area, sizeof area, &prefix);
    std::string want;
    long double m = x;
    for (int k = 0; k < 61; ++k) {
      int d = static_cast<int>(m);
      want += static_cast<char>('0' + d);
      if (k == 0) want += '.';
      m = (m - d) * 10;
    }
    if (want != area && ++mismatches <= 3) ADD_FAILURE() << want << " != " << area;
  }
  EXPECT_EQ(mismatches, 0);
}
#endif

// A caller's area smaller than the bound the text needs is left alone.
TEST(RealFormat, AnAreaBelowTheBoundIsRefused) {
  const struct { xreal x; std::uint32_t flags; int precision; } cases[] = {
      {extended("3.5"), 0, 0}, {extended("1e30"), ios::fixed, 0}, {kLargest, ios::fixed, 6},
      {extended("0.25"), 0, 40}};
  for (const auto& c : cases) {
    const console::real_style style =
        console::real_style_of(c.flags, static_cast<std::int16_t>(c.precision));
    int bound = console::real_text_bound(c.x, style.decimals);
    std::string area(static_cast<std::size_t>(bound), '#');
    const char* prefix = "unset";
    EXPECT_EQ(console::real_text(c.x, style, area.data(), bound - 1, &prefix), -1);
    EXPECT_EQ(prefix, nullptr);
    EXPECT_EQ(area, std::string(static_cast<std::size_t>(bound), '#'));
    int len = console::real_text(c.x, style, area.data(), bound, &prefix);
    EXPECT_GT(len, 0);
    EXPECT_LT(len, bound);
  }
}

// Every mean the dialogue can write for counts in [lo, hi]: the text reads
// back within half a unit of its sixth decimal (of the mantissa, in the
// scientific form), exact ties aside, and is never longer than 13 bytes.
void check_means(int lo, int hi) {
  char area[console::kRealArea];
  const char* prefix;
  long failures = 0;
  for (int count = lo; count <= hi; ++count) {
    for (int sum = -32768; sum <= 32767; ++sum) {
      float mean = static_cast<float>(static_cast<long double>(sum) / count);
      int len = console::real_text(xr::x_from_float(mean), console::real_style{}, area, sizeof area,
                                   &prefix);
      std::string t = std::string(prefix ? prefix : "") + std::string(area, static_cast<std::size_t>(len));
      long double back = std::strtold(t.c_str(), nullptr);
      long double v = mean;
      int e = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(v)))));
      long double unit = e < -4 ? std::pow(10.0L, e - 6) : 1e-6L;
      // The slack covers the read-back's own rounding, a few units of the
      // host's long double (which may be no wider than a double).
      long double slack = unit / 2 * 1e-9L + std::fabs(v) * 4 * LDBL_EPSILON;
      bool ok = t.size() <= 13 && std::fabs(back - v) <= unit / 2 + slack;
      if (!ok && ++failures < 5) ADD_FAILURE() << sum << "/" << count << " -> " << t;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(RealFormatProperty, MeansOfCounts1To75) { check_means(1, 75); }
TEST(RealFormatProperty, MeansOfCounts76To150) { check_means(76, 150); }
TEST(RealFormatProperty, MeansOfCounts151To225) { check_means(151, 225); }
TEST(RealFormatProperty, MeansOfCounts226To300) { check_means(226, 300); }

}  // namespace
