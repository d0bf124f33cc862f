// SPDX-License-Identifier: MIT
// How the process ends on Windows.
#include "platform/process.h"

#include <windows.h>

#include "platform/windows/console_input.h"

namespace platform {

void _exit(int status) {
  console_input_restore();
  // At once: the C runtime's own exit handlers do not run.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status & 0xFF));
  ::ExitProcess(static_cast<UINT>(status & 0xFF));  // not reached
}

// The console shows the fault course's own lines: nothing more to tell.
void fault_noted() {}

void end_by_fault() {
  console_input_restore();
  // The status an unhandled invalid operation of the unit gives.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(EXCEPTION_FLT_INVALID_OPERATION));
  ::ExitProcess(static_cast<UINT>(EXCEPTION_FLT_INVALID_OPERATION));
}

}  // namespace platform
