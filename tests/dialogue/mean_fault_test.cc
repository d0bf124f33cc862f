// SPDX-License-Identifier: MIT
// The dialogue's mean and the writing of reals under the settings the
// program loads: a count of 0 takes the fault course, every other mean and
// every finite value's text raise no fault.
#include <gtest/gtest.h>

#include "console/real_format.h"
#include "console/streams.h"
#include "dialogue/dialogue.h"
#include "os_support.h"
#include "tests/support/extended_values.h"
#include "tests/support/fault_course.h"

namespace {

using testing_support::report;
using testing_support::under_settings;

// Volatile makes the store of each result happen, so a call whose value nobody reads can't be
// optimised away.
volatile float fmean;

TEST(MeanFaultCourse, TheMeanOfACountOf0ReportsDomainAndEndsWithStatus3) {
  // The second case divides 1 by 3 first: the quotient is inexact, a masked condition, and must
  // not change what the later 0/0 reports.
  const struct { const char* name; void (*op)(); } cases[] = {
      {"mean of a count of 0", [] { fmean = dialogue::mean_of(0, 0); }},
      {"mean of a count of 0 after a masked inexact one",
       [] { fmean = dialogue::mean_of(1, 3); fmean = dialogue::mean_of(0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault ends the process it happens in, so each case runs in a child and the loop goes on.
    auto r = under_settings(c.op);
    EXPECT_EQ(r.bytes, report("Domain"));
    EXPECT_EQ(r.status, 3);
  }
}

TEST(MeanFaultCourse, TheDialoguesMeansRaiseNoFault) {
  // A zero sum over -5 is an ordinary quotient; 1/300 and 4/3 have no exact binary value, so they
  // round.
  const struct { const char* name; void (*op)(); } cases[] = {
      {"mean 0/-5", [] { fmean = dialogue::mean_of(0, -5); }},
      {"mean -32768/1", [] { fmean = dialogue::mean_of(-32768, 1); }},
      {"mean 1/300", [] { fmean = dialogue::mean_of(1, 300); }},
      {"mean 4/3", [] { fmean = dialogue::mean_of(4, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = under_settings(c.op);
    EXPECT_EQ(r.bytes, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(MeanFaultCourse, FormattingAnyFiniteValueRaisesNoFault) {
  auto r = under_settings([] {
    unsigned f = 0;
    // Exponent 0x7FFE is the last finite one, as 0x7FFF marks infinities and NaNs.
    const xr::xreal largest = {~0ull, 0x7FFE};
    // After the two extremes come the smallest normal, the smallest denormal and negative zero.
    const xr::xreal values[] = {
        largest, xr::x_neg(largest), {1ull << 63, 1}, {1, 0}, {0, 0x8000},
        testing_support::extended("1e-4940"), testing_support::extended("32768"),
        xr::x_div(xr::kXOne, xr::x_from_int16(32767), f)};
    char area[console::kRealAreaMax];
    const char* prefix;
    for (xr::xreal v : values) {
      // Eight values under five flag sets make 40 calls in one child; the texts are discarded,
      // since only a fault matters here.
      for (std::uint32_t flags : {0u, 0x0100u, 0x0800u, 0x1000u, 0x1100u}) {
        console::real_text(v, console::real_style_of(flags, 40), area, sizeof area, &prefix);
      }
    }
  });
  EXPECT_EQ(r.bytes, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
