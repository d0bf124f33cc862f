// SPDX-License-Identifier: MIT
#include "platform/fpu.h"

#include <csignal>
#include <fpu_control.h>
#include <ucontext.h>

#include "platform/terminal.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the x87 unit's extended type is needed");

namespace platform {
namespace {

fpu_fault_handler handler = nullptr;

void on_sigfpe(int sig, siginfo_t* info, void* ctx) {
  auto* uc = static_cast<ucontext_t*>(ctx);
  bool x87 = info->si_code != FPE_INTDIV && info->si_code != FPE_INTOVF &&
             uc->uc_mcontext.fpregs != nullptr;
  if (!x87 || !handler) {
    // Not ours to report: let the faulting instruction run again under the
    // default action, which ends the process by this signal.
    terminal_restore();
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    return;
  }
  handler(uc->uc_mcontext.fpregs->swd, uc->uc_mcontext.fpregs->cwd);
}

}  // namespace

int fpu_kind() { return 3; }

void fpu_reset(std::uint16_t cw) {
  __asm__ volatile("fninit");
  fpu_control_t w = cw;
  _FPU_SETCW(w);
}

std::uint16_t fpu_control() {
  fpu_control_t w;
  _FPU_GETCW(w);
  return static_cast<std::uint16_t>(w);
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

void fpu_trap(fpu_fault_handler h) {
  handler = h;
  struct sigaction sa = {};
  sa.sa_sigaction = on_sigfpe;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

}  // namespace platform
