// SPDX-License-Identifier: MIT
// The arithmetic unit on x86: the x87 itself. How its trap reaches the
// program is the operating system's affair (fpu_trap, in the OS folder).
#include "platform/fpu.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the x87 unit's extended type is needed");

namespace platform {

int fpu_kind() { return 3; }

void fpu_reset(std::uint16_t cw) {
  __asm__ volatile("fninit\n\tfldcw %0" : : "m"(cw));
}

std::uint16_t fpu_control() {
  std::uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

void fpu_wait() { __asm__ volatile("fwait" ::: "memory"); }

float fpu_mean(std::int16_t sum, std::int16_t max) {
  long double q = static_cast<long double>(sum) / static_cast<long double>(max);
  // The volatile store pins the division and its rounding here; the wait
  // takes any pending fault before anything of the result is used.
  volatile float mean = static_cast<float>(q);
  fpu_wait();
  return mean;
}

}  // namespace platform
