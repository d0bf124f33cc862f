// SPDX-License-Identifier: MIT
// The arithmetic unit on x86: the x87 itself. How its trap reaches the
// program is the operating system's affair (x87_trap_install, in the OS
// folder).
#include "platform/fpu.h"
#include "platform/fpu/x87_trap.h"
#include "platform/process.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the x87 unit's extended type is needed");

namespace platform {
namespace {

fpu_fault_handler handler = nullptr;

// An unmasked exception the unit left pending without trapping, as an
// emulated unit may do (user-mode emulators of 32-bit x86 deliver no x87
// trap): taken here, as the trap would have taken it.
[[gnu::noinline, gnu::cold]] void untrapped(std::uint16_t status, std::uint16_t control) {
  if (handler) handler(status, control);
  end_by_fault();
}

}  // namespace

int fpu_kind() { return 3; }

void fpu_trap(fpu_fault_handler h) {
  handler = h;
  x87_trap_install(h);
}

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
  std::uint16_t status, control;
  __asm__ volatile("fnstsw %0\n\tfnstcw %1" : "=m"(status), "=m"(control));
  if (status & ~control & 0x3F) untrapped(status, control);
  return mean;
}

}  // namespace platform
