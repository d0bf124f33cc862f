// SPDX-License-Identifier: MIT
// The floating-point settings and the fault course, in child processes under
// the settings the program loads: on x86-64 with real x87 operations too.
#include <gtest/gtest.h>

#include <cfloat>
#include <csignal>
#include <cstring>

#include "fpenv/fpenv.h"
#include "platform/fpu.h"
#include "platform/process.h"
#include "os_support.h"
#include "tests/support/fault_course.h"

namespace {

TEST(FaultTable, LowestUnmaskedRaisedFlagChoosesTheEntry) {
  const std::uint16_t loaded = 0x1332;
  const struct { std::uint16_t sw, cw; int entry; } cases[] = {
      {0x01, loaded, 1},  {0x04, loaded, 3},  {0x08, loaded, 4},
      {0x05, loaded, 1},  {0x0C, loaded, 3},  {0x0D, loaded, 1},
      {0x41, loaded, 1},  // a stack fault flagged as invalid is "Domain"
      {0x40, loaded, 7},  // the stack-fault flag alone has no mask
      {0x20, loaded, 0},  {0x30, loaded, 0},  {0x28, loaded, 4},
      {0x02, loaded, 0},  {0x02, 0x1330, 2},  {0x06, 0x1330, 2},
      {0x10, 0x1320, 5},  {0x20, 0x1310, 6},  {0x00, 0x1300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << "sw " << c.sw << " cw " << c.cw);
    EXPECT_EQ(fpenv::fault_index(c.sw, c.cw), c.entry);
  }
  const char* messages[] = {"Domain", "Denormal", "Divide by 0", "Overflow",
                            "Underflow", "Partial loss of precision", "Stack fault"};
  for (int k = 1; k <= 7; ++k) EXPECT_STREQ(fpenv::fault_message(k), messages[k - 1]);
}

#if defined(__x86_64__) || defined(__i386__)
constexpr int kKind = 3;                 // the x87 unit built in
constexpr std::uint16_t kLoaded = 0x1332;  // with the denormal-operand mask
#else
constexpr int kKind = 0;                 // operations in software
constexpr std::uint16_t kLoaded = 0x1330;
#endif

TEST(Settings, StartLoadsTheControlWordForTheKindOfUnit) {
  auto r = testing_support::in_child(2, [] {
    fpenv::start();
    // Bit 6 is reserved: the x87 reads it back as 1 whatever was loaded.
    platform::_exit(fpenv::_8087 == kKind && (platform::fpu_control() & ~0x0040) == kLoaded ? 0 : 1);
  });
  EXPECT_EQ(r.status, 0);
}

using testing_support::report;
using testing_support::under_settings;

#if defined(__x86_64__)
volatile long double zero = 0.0L, one = 1.0L, third_den = 3.0L, big = LDBL_MAX,
                     tiny = LDBL_MIN, huge_for_float = 1e300L;
volatile long double sink;
volatile float fsink;

// Loads a status word with the given exception flags raised, as if several
// had been raised at once; the next waiting instruction takes them.
void raise_flags(std::uint16_t flags) {
  struct { std::uint16_t cw, r0, sw, r1, tw, r2; std::uint32_t rest[4]; } env;
  __asm__ volatile("fnstenv %0" : "=m"(env));
  env.sw = static_cast<std::uint16_t>((env.sw & ~0x7Fu) | flags | 0x80u);
  __asm__ volatile("fldenv %0\n\tfwait" : : "m"(env));
}


// (The dialogue's own mean of a count of 0 is tested with the dialogue, on
// every machine.)
TEST(FaultCourse, RealOperationsReportTheirEntryAndEndWithStatus3) {
  const struct { const char* name; void (*op)(); const char* message; } cases[] = {
      {"0/0", [] { sink = zero / zero; }, "Domain"},
      {"1/0", [] { sink = one / zero; }, "Divide by 0"},
      {"max*max", [] { sink = big * big; }, "Overflow"},
      {"1e300 to float", [] { fsink = static_cast<float>(huge_for_float); }, "Overflow"},
      {"invalid with zero divide and overflow", [] { raise_flags(0x0D); }, "Domain"},
      {"zero divide with overflow", [] { raise_flags(0x0C); }, "Divide by 0"},
      {"zero divide with a masked denormal", [] { raise_flags(0x06); }, "Divide by 0"},
      {"stack fault with invalid", [] { raise_flags(0x41); }, "Domain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = under_settings(c.op);
    EXPECT_EQ(r.bytes, report(c.message));
    EXPECT_EQ(r.status, 3);
  }
}

TEST(FaultCourse, MaskedConditionsRaiseNoFault) {
  const struct { const char* name; void (*op)(); } cases[] = {
      {"inexact 1/3", [] { sink = one / third_den; }},
      {"underflow", [] { sink = tiny * tiny; }},
      {"denormal operand", [] { sink = (tiny * tiny) * one; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = under_settings(c.op);
    EXPECT_EQ(r.bytes, "");
    EXPECT_EQ(r.status, 0);
  }
}
#endif

#if defined(__x86_64__)
// (On 64-bit ARM an integer division by zero gives 0 and raises nothing.)
TEST(FaultCourse, AnIntegerDivisionByZeroIsNoFloatingPointFault) {
  // Not the arithmetic unit's: no report, the signal's own default end.
  auto r = under_settings([] {
    // The instruction itself: in C++ the division would be undefined.
    int n = 7, zero_i = 0;
    __asm__ volatile("cltd\n\tidivl %1" : "+a"(n) : "r"(zero_i) : "edx", "cc");
  });
  EXPECT_EQ(r.bytes, "");
#if defined(_WIN32)
  EXPECT_EQ(static_cast<DWORD>(r.status), static_cast<DWORD>(EXCEPTION_INT_DIVIDE_BY_ZERO));
#else
  EXPECT_EQ(r.status, 128 + SIGFPE);
#endif
}
#endif

}  // namespace
