// SPDX-License-Identifier: MIT
// How the process ends on DOS: function 4Ch with the status byte.
#include "platform/process.h"

#include "platform/dos/services.h"

namespace platform {
namespace {

// The status of an abnormal end, the only other end DOS programs know.
constexpr int kAbnormalEnd = 3;

}  // namespace

// The console's settings are DOS's own and never changed: nothing to give
// back.
void _exit(int status) {
  dos_registers r;
  r.ax = static_cast<std::uint16_t>(0x4C00 | (status & 0xFF));
  dos_call(r);
  __builtin_unreachable();
}

// The console shows the fault course's own lines: nothing more to tell.
void fault_noted() {}

// DOS has no signal for a fault; the arithmetic unit here always has the
// fault course's handler, so this is only its last resort.
void end_by_fault() { _exit(kAbnormalEnd); }

}  // namespace platform
