// SPDX-License-Identifier: MIT
// The x87 unit's trap on Windows: an unmasked exception arrives at a
// vectored exception handler, with the unit's status and control words in
// the saved context.
#include "platform/windows/x87_trap.h"

#include "platform/fpu/x87_trap.h"

namespace platform {
namespace {

fpu_fault_handler handler = nullptr;

constexpr std::uint16_t kStackFault = 0x40;

// The unit's flag that an exception code names; 0 for a code not the unit's.
std::uint16_t flag_of(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_INVALID_OPERATION: return 0x01;
    case EXCEPTION_FLT_DENORMAL_OPERAND: return 0x02;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return 0x04;
    case EXCEPTION_FLT_OVERFLOW: return 0x08;
    case EXCEPTION_FLT_UNDERFLOW: return 0x10;
    case EXCEPTION_FLT_INEXACT_RESULT: return 0x20;
    case EXCEPTION_FLT_STACK_CHECK: return kStackFault | 0x01;
    default: return 0;
  }
}

// Sees every exception first: an unmasked one of the x87 unit goes to the
// installed handler, which ends the process; anything else is left to the
// handlers after it (and at last to the system's own end of the process).
LONG CALLBACK on_exception(EXCEPTION_POINTERS* e) {
  std::uint16_t cw = e->ContextRecord->FltSave.ControlWord;
  std::uint16_t sw;
  if (!handler || !x87_fault(e->ExceptionRecord->ExceptionCode, e->ContextRecord->FltSave.StatusWord,
                             cw, &sw)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // The live unit may still hold the pending exception: cleared, so that
  // nothing the handler runs takes it once more.
  __asm__ volatile("fnclex");
  handler(sw, cw);
  return EXCEPTION_CONTINUE_SEARCH;  // not reached: the handler ends the process
}

}  // namespace

bool x87_fault(DWORD code, std::uint16_t sw, std::uint16_t cw, std::uint16_t* status) {
  std::uint16_t named = flag_of(code);
  if (named == 0) return false;
  bool raised = (sw & 0x3F & ~cw) != 0 || (sw & kStackFault) != 0;
  if (!raised) {
    // Flags cleared before the context was saved: the code still says
    // which one it was, and only an unmasked one can have trapped.
    if ((named & 0x3F & ~cw) == 0) return false;
    sw = static_cast<std::uint16_t>(sw | named);
  }
  *status = sw;
  return true;
}

void x87_trap_install(fpu_fault_handler h) {
  handler = h;
  static bool installed = false;
  if (!installed) ::AddVectoredExceptionHandler(1, on_exception);
  installed = true;
}

}  // namespace platform
