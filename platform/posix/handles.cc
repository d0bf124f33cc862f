// SPDX-License-Identifier: MIT
#include "platform/handles.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/editor/column.h"
#include "platform/posix/editor/line_editor.h"
#include "platform/posix/terminal.h"

namespace platform {
namespace {

int fds[3] = {0, 1, 2};
// A handle found closed at start stays closed, although a placeholder holds
// its descriptor number.
bool closed[3] = {false, false, false};

}  // namespace

void bind_handle(int h, int fd) {
  fds[h] = fd;
  closed[h] = false;
}

int handle_fd(int h) { return fds[h]; }

void start_handles() {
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

long read(int h, void* buf, std::size_t n) {
  if (closed[h]) { errno = EBADF; return -1; }
  // A terminal in line mode is read through the program's own line editor.
  if (h == 0 && line_mode() && fds[0] == terminal_fd()) return read_line(buf, n);
  for (;;) {
    ssize_t r = ::read(fds[h], buf, n);
    if (r >= 0) return static_cast<long>(r);
    if (errno != EINTR) return -1;  // retried: a signal is not an input fault
  }
}

std::size_t write(int h, const void* buf, std::size_t n, int* err) {
  if (closed[h]) {
    if (err) *err = EBADF;
    return 0;
  }
  const char* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fds[h], p + done, n - done);
    if (w > 0) { done += static_cast<std::size_t>(w); continue; }
    if (w < 0 && errno == EINTR) continue;  // interrupted before any byte went
    if (err) *err = (w == 0) ? EIO : errno;
    break;
  }
  // The prompt on the terminal tells the line editor where its line starts.
  column_wrote(fds[h], p, done);
  return done;
}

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
