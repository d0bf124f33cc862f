// SPDX-License-Identifier: MIT
// The Unix terminal's port: reads, waits and counts on its descriptor.
#include "platform/posix/tty_port.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/io.h"
#include "platform/posix/screen.h"
#include "platform/posix/tty_events.h"
#include "platform/posix/tty_modes.h"

namespace platform {
namespace {

// A setting of the terminal's editing characters, -1 where it is off.
int setting(const struct termios& t, int which) {
  cc_t v = t.c_cc[which];
  return v == _POSIX_VDISABLE ? -1 : v;
}

// Waits for input on fd for up to ms milliseconds (no limit when ms < 0),
// with the signal mask `during` in force meanwhile and the caller's
// restored after; never restarted after a handler, so a signal let in ends
// it. Result: > 0 when fd can be read, 0 when the time ran out, < 0 on a
// failure or a signal (errno says which).
int wait_letting_in(int fd, const sigset_t* during, long ms) {
  struct timespec limit = {ms / 1000, (ms % 1000) * 1000000L};
  const struct timespec* until = ms < 0 ? nullptr : &limit;
#if defined(__linux__)
  struct pollfd p = {fd, POLLIN, 0};
  return ::ppoll(&p, 1, until, during);
#else
  // pselect where there is no ppoll: the same atomic change of mask.
  fd_set in;
  FD_ZERO(&in);
  FD_SET(fd, &in);
  return ::pselect(fd + 1, &in, nullptr, nullptr, until, during);
#endif
}

// A descriptor on fd's terminal whose reads never wait, or -1. A count of
// queued bytes can be stale without the program knowing: stopped with
// SIGSTOP in the middle of a burst, while the continue's handler is held
// back, the shell may have read or dropped the queue. A blocking read for
// such bytes would wait for the next key with the shell's settings still
// in force; this one says that nothing is there, and the wait that follows
// lets the continue in.
int nonblocking_twin(int fd) {
  char path[256];
  if (::ttyname_r(fd, path, sizeof path) != 0) return -1;
  return ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Whether a read of fd would find a byte at once.
bool readable_now(int fd) {
  struct pollfd p = {fd, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, 0);
  while (r < 0 && errno == EINTR);
  return r > 0;
}

}  // namespace

unix_terminal::~unix_terminal() {
  if (quick >= 0) ::close(quick);
}

void unix_terminal::open(int in_fd, int out_fd) {
  if (quick >= 0) ::close(quick);
  fd = in_fd;
  out = out_fd;
  quick = nonblocking_twin(in_fd);
  window.open(in_fd);
  queued = 0;
  counted = false;
}

long unix_terminal::now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void unix_terminal::count() {
  int n = 0;
  queued = ::ioctl(fd, FIONREAD, &n) == 0 && n > 0 ? n : 0;
  counted = true;
}

bool unix_terminal::queued_now() {
  if (queue_changed_take()) {
    queued = 0;
    counted = false;
  }
  if (queued == 0 && !counted) count();
  return queued > 0;
}

long unix_terminal::take(unsigned char* buf, std::size_t n, bool ready) {
  std::size_t want = ready && static_cast<long>(n) > queued ? static_cast<std::size_t>(queued) : n;
  int from = ready && quick >= 0 ? quick : fd;
  if (ready && quick < 0 && !readable_now(fd)) {
    // No twin: a look at the terminal stands in for its reads that never
    // wait, so bytes counted as queued that are gone are not waited for.
    // (A stop that comes between the look and the read, and the queue
    // dropped meanwhile, would still leave the read waiting: the twin has
    // no such gap.)
    queued = 0;
    counted = false;
    return 0;
  }
  for (;;) {
    ssize_t r = ::read(from, buf, want);
    if (r > 0) {
      // Bytes that came after a wait start a burst: the rest of it is
      // counted once, here.
      if (ready) {
        queued -= r;
        counted = false;
      } else {
        count();
      }
      return static_cast<long>(r);
    }
    if (r < 0 && errno == EINTR) continue;  // the byte is still to come
    queued = 0;
    counted = false;
    return from == quick && r < 0 && errno == EAGAIN ? 0 : kEnded;
  }
}

bool unix_terminal::wait_until(long deadline) {
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    long left = deadline - now();
    int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;  // a signal (a stop, say) only cut the wait short
  }
}

int unix_terminal::wait_or_wake(long deadline) {
  if (!holding) {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGCONT);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGWINCH);
    sigprocmask(SIG_BLOCK, &held, &let_in);
    holding = true;
  }
  for (;;) {
    if (events_marked()) {
      // A signal of the same event held back till now (the continue that
      // follows a stop's own handler) comes in here and marks again what
      // the caller is about to take with the events.
      wait_done();
      return kWoken;
    }
    long left = deadline == kForever ? 0 : deadline - now();
    int r = wait_letting_in(fd, &let_in, deadline == kForever ? -1 : left > 0 ? left : 0);
    if (r == 0) return 0;
    if (r > 0 || errno != EINTR) return 1;  // the read tells what came
  }
}

long unix_terminal::arrived(unsigned char* buf, std::size_t n, long deadline, bool wake) {
  if (queued_now()) {
    // No wait, but a mark made meanwhile is still seen before the next key.
    if (wake && events_marked()) return kWoken;
    long got = take(buf, n, true);
    if (got != 0) return got;
    // The count was stale (see nonblocking_twin): what comes is waited for,
    // never read again through the twin at once, since the shell's
    // canonical settings may count bytes that no read can have yet.
  }
  if (deadline == kNow || (deadline != kForever && deadline <= now())) return 0;
  window.wait_begins();
  if (wake) {
    int w = wait_or_wake(deadline);
    if (w <= 0) return w == 0 ? 0 : kWoken;
  } else if (deadline != kForever && !wait_until(deadline)) {
    return 0;
  }
  return take(buf, n, false);
}

terminal::port_events unix_terminal::take_events() { return events_take(); }

void unix_terminal::write(const char* s, std::size_t n) {
  if (out >= 0) write_all(out, s, n);
}

terminal::geometry unix_terminal::size() {
  // Worked out again only when the window was asked anew: its other
  // inputs, the terminal's description and line mode's settings, stay as
  // they are for the run once the console has started.
  if (window.refresh()) shape = screen_geometry(window.columns(), window.rows());
  return shape;
}

const terminal::line_caps& unix_terminal::caps() { return screen_line_caps(); }

terminal::edit_chars unix_terminal::chars() {
  const struct termios& t = tty_line_settings();
  terminal::edit_chars c;
  c.erase = setting(t, VERASE);
  c.kill = setting(t, VKILL);
  c.werase = setting(t, VWERASE);
  c.eof = setting(t, VEOF);
  c.lnext = setting(t, VLNEXT);
  c.intr = -1;  // the terminal's own: it raises SIGINT
  return c;
}

bool unix_terminal::in_foreground() { return tty_in_foreground(fd); }

void unix_terminal::wait_for_foreground() { tty_wait_for_foreground(); }

void unix_terminal::wait_done() {
  if (!holding) return;
  holding = false;
  sigprocmask(SIG_SETMASK, &let_in, nullptr);
}

}  // namespace platform
