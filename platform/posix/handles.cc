// SPDX-License-Identifier: MIT
// The standard handles on Linux, over file descriptors 0, 1 and 2.
#include "platform/handles.h"

#include "platform/posix/handles.h"

#include "platform/console_route.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/io.h"

namespace platform {
namespace {

int fds[3] = {0, 1, 2};
// A handle found closed at start stays closed, although a placeholder holds
// its descriptor number.
bool closed[3] = {false, false, false};

// The terminal's console, once it has joined the handles.
console_route* route = nullptr;

}  // namespace

void bind_handle(int h, int fd) {
  fds[h] = fd;
  closed[h] = false;
}

int handle_fd(int h) { return fds[h]; }

void handles_route(console_route* r) { route = r; }

void handles_start() {
  for (int fd = 0; fd < 3; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Opened for the opposite direction, so even a stray use is refused by
    // the kernel; open() returns the lowest free number, which is fd.
    int p = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (p == fd) closed[fd] = true;
    else if (p >= 0) ::close(p);
  }
  // A reader that has gone must not kill the run: the write is refused and
  // the stream above records it.
  ::signal(SIGPIPE, SIG_IGN);
}

long handle_read(int h, void* buf, std::size_t n) {
  if (closed[h]) {
    errno = EBADF;
    return -1;
  }
  if (h == 0 && route && route->takes_input(fds[0])) return route->read_line(buf, n);
  for (;;) {
    ssize_t r = ::read(fds[h], buf, n);
    if (r >= 0) return static_cast<long>(r);
    if (errno != EINTR) return -1;  // retried: a signal is not an input fault
  }
}

namespace {

// handle_write's way once the first write (w, or none on a closed handle)
// did not take everything, or a console is to be told what was written:
// the loop over what is left after a short write or a signal, never after
// a refusal, which stands.
[[gnu::noinline]] std::size_t finish_write(int h, const void* buf, std::size_t n, ssize_t w,
                                           refusal* why) {
  int err = EBADF;
  std::size_t done = 0;
  if (!closed[h]) {
    if (w < 0 && errno != EINTR) {
      err = errno;
    } else {
      done = w > 0 ? static_cast<std::size_t>(w) : 0;
      if (done < n) done += write_all(fds[h], static_cast<const char*>(buf) + done, n - done, &err);
    }
  }
  if (done < n && why) *why = refusal{err == EPIPE ? refusal::reader_gone : refusal::other, err};
  if (route && done > 0) route->wrote(fds[h], buf, done);
  return done;
}

}  // namespace

std::size_t handle_write(int h, const void* buf, std::size_t n, refusal* why) {
  // Mostly one write takes it all, with no terminal's console to tell:
  // every redirected prompt's way, kept short.
  ssize_t w = closed[h] ? -1 : ::write(fds[h], buf, n);
  if (w >= 0 && static_cast<std::size_t>(w) == n && !route) return n;
  return finish_write(h, buf, n, w, why);
}

const char* refusal_text(const refusal& r) { return std::strerror(r.code); }

int isatty(int h) {
  struct stat st;
  if (closed[h] || ::fstat(fds[h], &st) != 0) return 0;
  return S_ISCHR(st.st_mode) ? 1 : 0;
}

int is_terminal(int h) {
  struct termios t;
  return !closed[h] && ::tcgetattr(fds[h], &t) == 0;
}

}  // namespace platform
