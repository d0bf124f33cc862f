// SPDX-License-Identifier: MIT
// The terminal's modes through termios, and job control around them.
#include "platform/posix/tty_modes.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

enum mode : int { kNone, kLine, kKey };

// The terminal's settings and the mode in force. A static, since the
// handlers that give the settings back and put the mode back after a stop
// reach it. The settings are written before the handlers are installed
// and only read afterwards, so a handler always sees complete copies.
struct tty_state {
  struct termios saved;  // as found at start
  struct termios line;   // line mode
  struct termios key;    // single-key mode
  int fd = -1;
  int out_fd = -1;
  volatile sig_atomic_t current = kNone;
  volatile sig_atomic_t changed = 0;
};
tty_state tty;

// tcsetattr with SIGTTOU blocked, for changes made only in the foreground:
// should the process group change meanwhile, the change is still made
// rather than the process stopped inside a handler.
void set_blocking_ttou(const struct termios* t) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  while (tcsetattr(tty.fd, TCSANOW, t) != 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// tcsetattr with SIGTTOU in its default effect, for the changes of the
// dialogue itself: from the background the process stops until it is the
// foreground job, and only then is the terminal changed.
bool set_in_turn(const struct termios* t) {
  while (tcsetattr(tty.fd, TCSANOW, t) != 0) {
    if (errno != EINTR) return false;  // retried: a stop and continue came between
  }
  return true;
}

const struct termios* settings_of(int m) {
  return m == kKey ? &tty.key : m == kLine ? &tty.line : nullptr;
}

// The echo needs a descriptor open for writing on the same terminal; handle
// 0 may have been opened for reading only.
int writable_twin(int fd) {
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0 && (fl & O_ACCMODE) != O_RDONLY) return fd;
  char path[256];
  if (::ttyname_r(fd, path, sizeof path) != 0) return -1;
  return ::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

// Works the program's modes out from the settings saved.
void derive_modes() {
  tty.line = tty.saved;
  tty.line.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
  tty.line.c_iflag &= ~(ICRNL | INLCR | IGNCR);
  tty.line.c_cc[VSUSP] = _POSIX_VDISABLE;
  tty.line.c_cc[VMIN] = 1;
  tty.line.c_cc[VTIME] = 0;
  tty.key = tty.line;
  tty.key.c_lflag &= ~ISIG;
  tty.key.c_iflag &= ~(IXON | IXOFF);
}

// Started in the background, the settings read at start are those of
// whoever had the terminal then: a shell's own line editor keeps it
// without echo or canonical input while it reads a command. Nothing of the
// program's is in force yet, so it waits to be brought forward first, and
// then saves the settings the shell has given the job: the ones to give
// back at the end. Meanwhile the handlers have nothing to put back or give
// back; the copies are complete before they are told otherwise.
void save_once_forward() {
  tty.current = kNone;
  tty.changed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tty_wait_for_foreground();
  struct termios now;
  if (tcgetattr(tty.fd, &now) == 0) {
    tty.saved = now;
    derive_modes();
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tty.changed = 1;
  tty.current = kLine;
}

}  // namespace

bool tty_in_foreground(int fd) {
  if (fd < 0) return false;
  pid_t owner = tcgetpgrp(fd);
  if (owner >= 0) return owner == getpgrp();
  // A terminal other than the controlling one (average < /dev/pts/7) has
  // no foreground group for this process: nothing else owns it here.
  return errno == ENOTTY;
}

bool tty_save(int fd) {
  if (tcgetattr(fd, &tty.saved) != 0) return false;
  derive_modes();
  tty.fd = fd;
  tty.changed = 1;
  tty.current = kLine;
  return true;
}

bool tty_enter() {
  if (tty.fd < 0) return false;
  if (!tty_in_foreground(tty.fd)) save_once_forward();
  // TCSANOW rather than TCSAFLUSH: keys typed ahead are the user's answers.
  if (!set_in_turn(&tty.line)) {
    // Refused (an orphaned background group, say).
    tty.current = kNone;
    tty.changed = 0;
    tty.fd = -1;
    return false;
  }
  tty.out_fd = writable_twin(tty.fd);
  return true;
}

bool tty_in_line_mode() { return tty.fd >= 0 && tty.current == kLine; }
int tty_fd() { return tty.current == kNone ? -1 : tty.fd; }
int tty_echo_fd() { return tty.out_fd; }
const struct termios& tty_line_settings() { return tty.line; }

void tty_restore() {
  if (tty.changed && tty_in_foreground(tty.fd)) set_blocking_ttou(&tty.saved);
}

void tty_echo_signal_key(int sig) {
  if (tty.current != kLine || tty.out_fd < 0) return;
  if ((tty.saved.c_lflag & (ECHO | ECHOCTL)) != (ECHO | ECHOCTL)) return;
  cc_t c = tty.saved.c_cc[sig == SIGQUIT ? VQUIT : VINTR];
  if (c == _POSIX_VDISABLE) return;
  char shown[2] = {static_cast<char>(c), 0};
  std::size_t n = 1;
  if (c < 0x20 || c == 0x7F) {  // a control character: ^ and its letter
    shown[0] = '^';
    shown[1] = static_cast<char>(c ^ 0x40);
    n = 2;
  }
  // One attempt: a handler that ends the run has no use for a retry.
  ssize_t w = ::write(tty.out_fd, shown, n);
  (void)w;
}

void tty_resume() {
  const struct termios* t = settings_of(tty.current);
  if (t && tty_in_foreground(tty.fd)) set_blocking_ttou(t);
}

void tty_wait_for_foreground() {
  // The kernel drops this stop for a group no shell is left to continue.
  if (!tty_in_foreground(tty.fd)) raise(SIGTTIN);
}

bool tty_key_mode_begin() {
  if (tty.fd < 0 || tty.current == kNone) return false;
  tty.current = kKey;
  set_in_turn(&tty.key);
  return true;
}

void tty_key_mode_end() {
  if (tty.fd < 0 || tty.current == kNone) return;
  tty.current = kLine;
  set_in_turn(&tty.line);
}

}  // namespace platform
