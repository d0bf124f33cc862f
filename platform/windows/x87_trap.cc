// SPDX-License-Identifier: MIT
// The x87 unit's trap on Windows: an unmasked exception arrives at a
// vectored exception handler, with the unit's status and control words in
// the saved context.
#include <windows.h>

#include "platform/fpu.h"

namespace platform {
namespace {

fpu_fault_handler handler = nullptr;

bool unit_exception(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_INVALID_OPERATION: case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_OVERFLOW: case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT: case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
      return true;
    default:
      return false;
  }
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* e) {
  if (!handler || !unit_exception(e->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  std::uint16_t sw = e->ContextRecord->FltSave.StatusWord;
  std::uint16_t cw = e->ContextRecord->FltSave.ControlWord;
  // An SSE fault comes with the same codes: only a raised flag of the x87
  // unit that its control word leaves unmasked (or its stack fault) is ours.
  if ((sw & 0x3F & ~cw) == 0 && (sw & 0x40) == 0) return EXCEPTION_CONTINUE_SEARCH;
  // The live unit may still hold the pending exception: cleared, so that
  // nothing the handler runs takes it once more.
  __asm__ volatile("fnclex");
  handler(sw, cw);
  return EXCEPTION_CONTINUE_SEARCH;  // not reached: the handler ends the process
}

}  // namespace

void fpu_trap(fpu_fault_handler h) {
  handler = h;
  static bool installed = false;
  if (!installed) ::AddVectoredExceptionHandler(1, on_exception);
  installed = true;
}

}  // namespace platform
