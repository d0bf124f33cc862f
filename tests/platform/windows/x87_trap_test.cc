// SPDX-License-Identifier: MIT
// Which exceptions the Windows trap takes for the x87 unit's, and the
// status word it reports, from recorded codes and words: also for a system
// that clears the unit's flags before it saves them, which wine does not.
#include <gtest/gtest.h>

#include "platform/windows/x87_trap.h"

namespace {

constexpr std::uint16_t kLoaded = 0x1332;  // the program's control word: IM, ZM, OM unmasked

TEST(X87Trap, TheUnitsExceptionsAndTheStatusReported) {
  const struct {
    const char* name;
    DWORD code;
    std::uint16_t sw;
    bool ours;
    std::uint16_t reported;
  } cases[] = {
      {"0/0 with its flag saved", EXCEPTION_FLT_INVALID_OPERATION, 0x3881, true, 0x3881},
      {"0/0 with the flags cleared", EXCEPTION_FLT_INVALID_OPERATION, 0x3800, true, 0x3801},
      {"1/0 with the flags cleared", EXCEPTION_FLT_DIVIDE_BY_ZERO, 0x0000, true, 0x0004},
      {"overflow with the flags cleared", EXCEPTION_FLT_OVERFLOW, 0x0000, true, 0x0008},
      {"a stack fault with the flags cleared", EXCEPTION_FLT_STACK_CHECK, 0x0000, true, 0x0041},
      {"a saved invalid flag wins over the code", EXCEPTION_FLT_DIVIDE_BY_ZERO, 0x0085, true, 0x0085},
      {"underflow, masked, with no flag saved", EXCEPTION_FLT_UNDERFLOW, 0x0000, false, 0},
      {"inexact, masked, with no flag saved", EXCEPTION_FLT_INEXACT_RESULT, 0x0000, false, 0},
      {"an integer division", EXCEPTION_INT_DIVIDE_BY_ZERO, 0x0081, false, 0},
      {"an access violation", EXCEPTION_ACCESS_VIOLATION, 0x0081, false, 0},
      {"SSE traps, which come with codes of their own", STATUS_FLOAT_MULTIPLE_TRAPS, 0x0081, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint16_t reported = 0;
    EXPECT_EQ(platform::x87_fault(c.code, c.sw, kLoaded, &reported), c.ours);
    if (c.ours) {
      EXPECT_EQ(reported, c.reported);
    }
  }
}

// A control word that leaves underflow unmasked too (the program's does
// not): the unit's underflow trap, with status 0x10, is then the unit's.
TEST(X87Trap, AnUnmaskedUnderflow) {
  constexpr std::uint16_t kUnderflowUnmasked = kLoaded & ~0x10;
  const struct {
    const char* name;
    std::uint16_t sw, cw;
    bool ours;
    std::uint16_t reported;
  } cases[] = {
      {"its flag saved, with precision's", 0x0030, kUnderflowUnmasked, true, 0x0030},
      {"the flags cleared", 0x0000, kUnderflowUnmasked, true, 0x0010},
      {"its flag saved under the program's word, which masks it", 0x0010, kLoaded, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint16_t reported = 0;
    EXPECT_EQ(platform::x87_fault(EXCEPTION_FLT_UNDERFLOW, c.sw, c.cw, &reported), c.ours);
    if (c.ours) {
      EXPECT_EQ(reported, c.reported);
    }
  }
}

}  // namespace
