// SPDX-License-Identifier: MIT
// The kind of x87 unit beside a 386 that runs the software unit (soft.cc):
// where no x87 trap reaches the program, the flags are the software's, and
// the unit's kind decides only the control word loaded at start.
#include "platform/fpu.h"

namespace platform {
namespace {

constexpr int kNone = 0, k80287 = 2, k80387 = 3;

}  // namespace

// A unit is there when, after FNINIT, its status word reads 0 and its
// control word has the power-on masks. A 386 may carry an 80287 or an
// 80387: after FNINIT the 287 takes +inf and -inf as equal (projective
// infinity), the 387 and every later unit does not.
int fpu_kind() {
  std::uint16_t status = 0x5A5A, control = 0;
  __asm__ volatile("fninit\n\tfnstsw %0\n\tfnstcw %1" : "+m"(status), "=m"(control));
  if ((status & 0xFF) != 0 || (control & 0x103F) != 0x003F) return kNone;
  const std::uint32_t infinity = 0x7F800000;  // +inf in single precision
  std::uint16_t compared;
  __asm__ volatile(
      "flds %1\n\tfld %%st(0)\n\tfchs\n\t"  // +inf and -inf
      "fcompp\n\tfnstsw %0\n\tfninit"
      : "=m"(compared)
      : "m"(infinity));
  constexpr std::uint16_t kEqual = 0x4000;  // C3
  return (compared & kEqual) ? k80287 : k80387;
}

}  // namespace platform
