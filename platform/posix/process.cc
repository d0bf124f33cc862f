// SPDX-License-Identifier: MIT
// How the process ends on Linux.
#include "platform/process.h"

#include <csignal>
#include <unistd.h>

#include "platform/posix/signals.h"
#include "platform/posix/tty_modes.h"

namespace platform {

void _exit(int status) {
  tty_restore();
  ::_exit(status & 0xFF);
}

// A terminal shows the fault course's own lines: nothing more to tell.
void fault_noted() {}

void end_by_fault() {
  signal_give_back(SIGFPE);
  // Let through even where it is held (inside another signal's handler),
  // so the default action comes at once.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGFPE);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(SIGFPE);
  ::_exit(128 + SIGFPE);  // not reached: the default action ends the process
}

}  // namespace platform
