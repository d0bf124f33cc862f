// SPDX-License-Identifier: MIT
// The terminal's modes through termios, and job control around them.
#include "platform/posix/terminal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {
namespace {

// Written before the handlers are installed and only read afterwards, so a
// handler always sees complete copies.
struct termios saved;  // as found at start
struct termios line;   // line mode
struct termios key;    // single-key mode
int tty_fd = -1;
int out_fd = -1;

enum mode : int { kNone, kLine, kKey };
volatile sig_atomic_t current = kNone;
volatile sig_atomic_t changed = 0;
// Set by a continue or a resize, taken through the port by the terminal
// layer (a static of this type, since the handlers set them).
volatile sig_atomic_t redraw = 0;
volatile sig_atomic_t continued = 0;  // ... by a continue among them

// The window's width as last asked, and whether it is to be asked again:
// after a resize, and after every continue (a resize while stopped or in
// the background is never signalled).
volatile sig_atomic_t size_unknown = 1;
int columns = 0;
int rows = 0;
// False when no resize is ever signalled: the terminal is not the
// controlling one (average < /dev/pts/N), or SIGWINCH was ignored at start.
bool sizes_signalled = false;

// tcsetattr with SIGTTOU blocked, for changes made only in the foreground:
// should the process group change meanwhile, the change is still made
// rather than the process stopped inside a handler.
void set_blocking_ttou(const struct termios* t) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  while (tcsetattr(tty_fd, TCSANOW, t) != 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// tcsetattr with SIGTTOU in its default effect, for the changes of the
// dialogue itself: from the background the process stops until it is the
// foreground job, and only then is the terminal changed.
bool set_in_turn(const struct termios* t) {
  while (tcsetattr(tty_fd, TCSANOW, t) != 0) {
    if (errno != EINTR) return false;  // retried: a stop and continue came between
  }
  return true;
}

const struct termios* settings_of(int m) {
  return m == kKey ? &key : m == kLine ? &line : nullptr;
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

}  // namespace

bool terminal_in_foreground(int fd) {
  if (fd < 0) return false;
  pid_t owner = tcgetpgrp(fd);
  if (owner >= 0) return owner == getpgrp();
  // A terminal other than the controlling one (average < /dev/pts/7) has
  // no foreground group for this process: nothing else owns it here.
  return errno == ENOTTY;
}

namespace {

// Works the program's modes out from the settings saved.
void derive_modes() {
  line = saved;
  line.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
  line.c_iflag &= ~(ICRNL | INLCR | IGNCR);
  line.c_cc[VSUSP] = _POSIX_VDISABLE;
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  key = line;
  key.c_lflag &= ~ISIG;
  key.c_iflag &= ~(IXON | IXOFF);
}

// Started in the background, the settings read at start are those of
// whoever had the terminal then: a shell's own line editor keeps it
// without echo or canonical input while it reads a command. Nothing of the
// program's is in force yet, so it waits to be brought forward first, and
// then saves the settings the shell has given the job: the ones to give
// back at the end. Meanwhile the handlers have nothing to put back or give
// back; the copies are complete before they are told otherwise.
void save_once_forward() {
  current = kNone;
  changed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  terminal_wait_for_foreground();
  struct termios now;
  if (tcgetattr(tty_fd, &now) == 0) {
    saved = now;
    derive_modes();
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  changed = 1;
  current = kLine;
}

}  // namespace

bool terminal_save(int fd) {
  if (tcgetattr(fd, &saved) != 0) return false;
  derive_modes();
  tty_fd = fd;
  changed = 1;
  current = kLine;
  return true;
}

bool terminal_enter() {
  if (tty_fd < 0) return false;
  if (!terminal_in_foreground(tty_fd)) save_once_forward();
  // TCSANOW rather than TCSAFLUSH: keys typed ahead are the user's answers.
  if (!set_in_turn(&line)) {
    // Refused (an orphaned background group, say).
    current = kNone;
    changed = 0;
    tty_fd = -1;
    return false;
  }
  out_fd = writable_twin(tty_fd);
  struct sigaction winch;
  sizes_signalled = tcgetpgrp(tty_fd) >= 0 && sigaction(SIGWINCH, nullptr, &winch) == 0 &&
                    winch.sa_handler != SIG_IGN && winch.sa_handler != SIG_DFL;
  size_unknown = 1;
  return true;
}

int terminal_columns() {
  if (size_unknown) {
    // Cleared first: a resize signalled during the question asks again.
    size_unknown = 0;
    struct winsize ws = {};
    bool got = tty_fd >= 0 && ::ioctl(tty_fd, TIOCGWINSZ, &ws) == 0;
    columns = got ? ws.ws_col : 0;
    rows = got ? ws.ws_row : 0;
  }
  return columns;
}

int terminal_rows() {
  terminal_columns();
  return rows;
}

void terminal_wait_begins() {
  if (!sizes_signalled) size_unknown = 1;
}

bool terminal_line_mode() { return tty_fd >= 0 && current == kLine; }
int terminal_fd() { return current == kNone ? -1 : tty_fd; }
int terminal_echo_fd() { return out_fd; }
const struct termios& terminal_line_settings() { return line; }

void terminal_restore() {
  if (changed && terminal_in_foreground(tty_fd)) set_blocking_ttou(&saved);
}

void terminal_echo_signal_key(int sig) {
  if (current != kLine || out_fd < 0) return;
  if ((saved.c_lflag & (ECHO | ECHOCTL)) != (ECHO | ECHOCTL)) return;
  cc_t c = saved.c_cc[sig == SIGQUIT ? VQUIT : VINTR];
  if (c == _POSIX_VDISABLE) return;
  char shown[2] = {static_cast<char>(c), 0};
  std::size_t n = 1;
  if (c < 0x20 || c == 0x7F) {  // a control character: ^ and its letter
    shown[0] = '^';
    shown[1] = static_cast<char>(c ^ 0x40);
    n = 2;
  }
  // One attempt: a handler that ends the run has no use for a retry.
  ssize_t w = ::write(out_fd, shown, n);
  (void)w;
}

void terminal_resume() {
  const struct termios* t = settings_of(current);
  if (t && terminal_in_foreground(tty_fd)) set_blocking_ttou(t);
  size_unknown = 1;
  continued = 1;
  redraw = 1;
}

void terminal_redraw_due() {
  size_unknown = 1;
  redraw = 1;
}

bool terminal_take_redraw() {
  if (!redraw) return false;
  redraw = 0;
  return true;
}

bool terminal_redraw_marked() { return redraw != 0; }

bool terminal_take_continued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

void terminal_wait_for_foreground() {
  // The kernel drops this stop for a group no shell is left to continue.
  if (!terminal_in_foreground(tty_fd)) raise(SIGTTIN);
}

bool terminal_key_mode_begin() {
  if (tty_fd < 0 || current == kNone) return false;
  current = kKey;
  set_in_turn(&key);
  return true;
}

void terminal_key_mode_end() {
  if (tty_fd < 0 || current == kNone) return;
  current = kLine;
  set_in_turn(&line);
}

}  // namespace platform
