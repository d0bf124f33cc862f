// SPDX-License-Identifier: MIT
// The arithmetic unit on a machine without an x87: the control and status
// words are kept here, the operations run on the software extended real,
// and an unmasked condition is found by testing the flags each operation
// raised, right after it, instead of by a trap. What kind of unit the
// machine has (fpu_kind) is its own file's answer.
#include "platform/fpu.h"
#include "platform/process.h"
#include "xreal/xreal.h"

namespace platform {
namespace {

constexpr std::uint16_t kPowerOn = 0x037F;  // every condition masked
constexpr unsigned kFlags = 0x3F;

std::uint16_t control = kPowerOn;
std::uint16_t status = 0;
fpu_fault_handler handler = nullptr;

// Records the flags one operation raised. One whose mask bit is clear ends
// the operation's course here, as the trap would: the handler does not
// return, and without one the process ends like an untrapped fault.
void check(unsigned raised) {
  status = static_cast<std::uint16_t>(status | (raised & kFlags));
  if ((raised & kFlags & ~control) == 0) return;
  if (handler) handler(status, control);
  end_by_fault();
}

}  // namespace

void fpu_reset(std::uint16_t cw) {
  status = 0;
  control = cw;
}

std::uint16_t fpu_control() { return control; }

void fpu_wait() {}

void fpu_trap(fpu_fault_handler h) { handler = h; }

float fpu_mean(std::int16_t sum, std::int16_t max) {
  unsigned raised = 0;
  xr::xreal q = xr::x_div(xr::x_from_int16(sum), xr::x_from_int16(max), raised);
  check(raised);
  raised = 0;
  float mean = xr::x_to_float(q, raised);
  check(raised);
  return mean;
}

}  // namespace platform
