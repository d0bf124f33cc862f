// SPDX-License-Identifier: MIT
// The handlers that give the terminal back before a signal takes the
// process away, and put the program's mode back when it returns.
#include "platform/posix/signals.h"

#include <cerrno>
#include <csignal>

#include "platform/posix/terminal.h"
#include "platform/posix/tty_port.h"

namespace platform {
namespace {

// Every signal whose default action ends the process, SIGFPE and SIGPIPE
// aside (see the header); the real-time signals are added at run time.
const int kEnding[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGUSR1,
    SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM,
    SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGPWR  // Linux's own: the BSDs and macOS have none
    SIGPWR,
#endif
#ifdef SIGSTKFLT  // Linux's own, and not on every architecture: MIPS has none
    SIGSTKFLT,
#endif
};

void set_default(int sig) {
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
}

// Only async-signal-safe calls here and below: tcgetpgrp, tcsetattr,
// sigprocmask, sigaction, raise.
void on_ending(int sig) {
  int e = errno;
  signal_give_back(sig);
  // Still blocked while this handler runs: delivered with its default
  // effect (a core dump where that is the default) as soon as it returns.
  // A fault (SIGSEGV, SIGBUS, SIGILL) would also come again by itself when
  // the instruction is retried.
  raise(sig);
  errno = e;
}

void on_stop(int);

void install(int sig, void (*h)(int), bool restart) {
  struct sigaction sa = {};
  sa.sa_handler = h;
  // The other handlers wait until this one is done, so the terminal is
  // never set by two at once.
  sigfillset(&sa.sa_mask);
  sa.sa_flags = restart ? SA_RESTART : 0;
  sigaction(sig, &sa, nullptr);
}

void on_stop(int sig) {
  int e = errno;
  signal_give_back(sig);
  sigset_t only, old;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, &old);
  raise(sig);  // stops here until continued
  sigprocmask(SIG_SETMASK, &old, nullptr);
  install(sig, on_stop, true);
  terminal_queue_changed();
  terminal_resume();
  errno = e;
}

void on_continue(int) {
  int e = errno;
  terminal_queue_changed();
  terminal_resume();
  errno = e;
}

// The window changed size: the line is drawn again for the new width.
void on_resize(int) { terminal_redraw_due(); }

// Installs h for sig unless sig was ignored at start.
void take(int sig, void (*h)(int), bool restart) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  install(sig, h, restart);
}

}  // namespace

void signal_give_back(int sig) {
  terminal_restore();
  set_default(sig);
}

void signals_start() {
  for (int sig : kEnding) take(sig, on_ending, false);
#ifdef SIGRTMIN  // the real-time signals: Linux has them, macOS and OpenBSD do not
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig, on_ending, false);
#endif
  take(SIGTSTP, on_stop, true);
  take(SIGCONT, on_continue, true);
  take(SIGWINCH, on_resize, true);
}

}  // namespace platform
