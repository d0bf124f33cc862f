// SPDX-License-Identifier: MIT
#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

#include "platform/handles.h"

namespace platform {
namespace {

// Written before the handlers are installed and only read afterwards, so a
// handler always sees a complete copy.
struct termios saved;       // as found at start
struct termios running;     // in force while the program runs
int tty_fd = -1;
volatile sig_atomic_t changed = 0;

const int kRestoreSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// tcsetattr with SIGTTOU blocked: from the background the restore would
// otherwise stop the process instead of repairing the terminal.
void set_blocking_ttou(const struct termios* t) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  while (tcsetattr(tty_fd, TCSANOW, t) != 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Only async-signal-safe calls: tcsetattr, sigprocmask, sigaction, raise.
void on_fatal_signal(int sig) {
  int e = errno;
  terminal_restore();
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  // Still blocked while this handler runs; it is delivered, with its default
  // effect, as soon as the handler returns.
  raise(sig);
  errno = e;
}

}  // namespace

void terminal_start() {
  int fd = handle_fd(0);
  if (!is_terminal(0) || tcgetattr(fd, &saved) != 0) return;
  tty_fd = fd;
  running = saved;
  running.c_cc[VSUSP] = _POSIX_VDISABLE;
  for (int sig : kRestoreSignals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa = {};
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
  changed = 1;
  set_blocking_ttou(&running);
}

void terminal_restore() {
  if (changed) set_blocking_ttou(&saved);
}

bool key_mode_begin() {
  if (tty_fd < 0) return false;
  struct termios raw = running;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW rather than TCSAFLUSH: keys typed ahead are the user's answer.
  while (tcsetattr(tty_fd, TCSANOW, &raw) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void key_mode_end() {
  if (tty_fd >= 0) set_blocking_ttou(&running);
}

}  // namespace platform
