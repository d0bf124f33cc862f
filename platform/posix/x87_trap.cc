// SPDX-License-Identifier: MIT
// The x87 unit's trap on Linux: an unmasked exception arrives as SIGFPE,
// with the unit's status and control words in the signal's machine context.
#include <csignal>
#include <cstdint>
#include <ucontext.h>

#include "platform/fpu/x87_trap.h"
#include "platform/posix/signals.h"

// Where the signal's context keeps the unit's words is Linux's own layout.
#if !defined(__linux__)
#error "the x87 trap reads the unit's words from Linux's signal context: a port reads its own"
#endif

namespace platform {
namespace {

fpu_fault_handler handler = nullptr;

void on_sigfpe(int sig, siginfo_t* info, void* ctx) {
  auto* uc = static_cast<ucontext_t*>(ctx);
  bool x87 = info->si_code != FPE_INTDIV && info->si_code != FPE_INTOVF &&
             uc->uc_mcontext.fpregs != nullptr;
  if (!x87 || !handler) {
    // Not ours to report: the faulting instruction runs again under the
    // default action, which ends the process by this signal.
    signal_give_back(sig);
    return;
  }
#if defined(__x86_64__)
  handler(uc->uc_mcontext.fpregs->swd, uc->uc_mcontext.fpregs->cwd);
#else
  // The 32-bit context saves each word in the low half of a 32-bit field.
  handler(static_cast<std::uint16_t>(uc->uc_mcontext.fpregs->sw),
          static_cast<std::uint16_t>(uc->uc_mcontext.fpregs->cw));
#endif
}

}  // namespace

void x87_trap_install(fpu_fault_handler h) {
  handler = h;
  struct sigaction sa = {};
  sa.sa_sigaction = on_sigfpe;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

}  // namespace platform
