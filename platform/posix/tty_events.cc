// SPDX-License-Identifier: MIT
// The marks the signal handlers set, and the window's size they make stale.
#include "platform/posix/tty_events.h"

#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {
namespace {

// Set by the handlers, taken by the port: statics of this type, since a
// handler can touch nothing else safely.
struct signal_marks {
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t queue_changed = 0;  // by a continue
  volatile sig_atomic_t size_stale = 0;     // by either
};
signal_marks marks;

// Takes one mark: true when it stood.
bool take(volatile sig_atomic_t& mark) {
  if (!mark) return false;
  mark = 0;
  return true;
}

}  // namespace

void mark_resized() {
  marks.size_stale = 1;
  marks.resized = 1;
}

void mark_continued() {
  marks.size_stale = 1;
  marks.queue_changed = 1;
  marks.continued = 1;
}

bool events_marked() { return marks.resized || marks.continued; }

terminal::port_events events_take() {
  terminal::port_events ev;
  ev.resized = take(marks.resized);
  ev.continued = take(marks.continued);
  return ev;
}

bool queue_changed_take() { return take(marks.queue_changed); }

void window_size::open(int fd) {
  fd_ = fd;
  struct sigaction winch;
  signalled_ = tcgetpgrp(fd) >= 0 && sigaction(SIGWINCH, nullptr, &winch) == 0 &&
               winch.sa_handler != SIG_IGN && winch.sa_handler != SIG_DFL;
  stale_ = true;
}

void window_size::wait_begins() {
  if (!signalled_) stale_ = true;
}

bool window_size::refresh() {
  // The mark taken first: a resize signalled during the question asks again.
  bool marked = take(marks.size_stale);
  if (!stale_ && !marked) return false;
  stale_ = false;
  struct winsize ws = {};
  bool got = fd_ >= 0 && ::ioctl(fd_, TIOCGWINSZ, &ws) == 0;
  columns_ = got ? ws.ws_col : 0;
  rows_ = got ? ws.ws_row : 0;
  return true;
}

}  // namespace platform
