// SPDX-License-Identifier: MIT
// The handlers that give the terminal back before a signal takes the
// process away, and put the program's mode back when it returns.
#include "platform/posix/signals.h"

#include <cerrno>
#include <csignal>

#include "platform/posix/tty_events.h"
#include "platform/posix/tty_modes.h"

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

// Whether a signal came from the kernel itself (the terminal's driver, for
// its interrupt and quit keys) rather than from a process (kill, raise,
// sigqueue).
bool from_kernel(const siginfo_t& info) {
#ifdef SI_KERNEL
  return info.si_code == SI_KERNEL;
#else
  return info.si_code != SI_USER && info.si_code != SI_QUEUE;
#endif
}

// Only async-signal-safe calls here and below: tcgetpgrp, tcsetattr,
// write, sigprocmask, sigaction, raise.
void on_ending(int sig, siginfo_t* info, void*) {
  int e = errno;
  // The terminal's own interrupt or quit key (the kernel sends those, not
  // a kill): shown as the terminal would have echoed it, had line mode not
  // taken the echo over.
  if ((sig == SIGINT || sig == SIGQUIT) && info && from_kernel(*info)) {
    tty_echo_signal_key(sig);
  }
  signal_give_back(sig);
  // Still blocked while this handler runs: delivered with its default
  // effect (a core dump where that is the default) as soon as it returns.
  // A fault (SIGSEGV, SIGBUS, SIGILL) would also come again by itself when
  // the instruction is retried.
  raise(sig);
  errno = e;
}

void on_stop(int);

// The other handlers wait until this one is done, so the terminal is never
// set by two at once.
void install(int sig, void (*h)(int), bool restart) {
  struct sigaction sa = {};
  sa.sa_handler = h;
  sigfillset(&sa.sa_mask);
  sa.sa_flags = restart ? SA_RESTART : 0;
  sigaction(sig, &sa, nullptr);
}

void install_ending(int sig) {
  struct sigaction sa = {};
  sa.sa_sigaction = on_ending;
  sigfillset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO;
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
  tty_resume();
  mark_continued();
  errno = e;
}

void on_continue(int) {
  int e = errno;
  tty_resume();
  mark_continued();
  errno = e;
}

// The window changed size: the line is drawn again for the new width.
void on_resize(int) { mark_resized(); }

// Whether sig is to be taken: it was not ignored at start.
bool takes(int sig) {
  struct sigaction old;
  return sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN;
}

// Installs h for sig unless sig was ignored at start.
void take(int sig, void (*h)(int), bool restart) {
  if (takes(sig)) install(sig, h, restart);
}

void take_ending(int sig) {
  if (takes(sig)) install_ending(sig);
}

}  // namespace

void signal_give_back(int sig) {
  tty_restore();
  set_default(sig);
}

void signals_start() {
  for (int sig : kEnding) take_ending(sig);
#ifdef SIGRTMIN  // the real-time signals: Linux has them, macOS and OpenBSD do not
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take_ending(sig);
#endif
  take(SIGTSTP, on_stop, true);
  take(SIGCONT, on_continue, true);
  take(SIGWINCH, on_resize, true);
}

}  // namespace platform
