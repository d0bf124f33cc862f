// SPDX-License-Identifier: MIT
// Real handles for the stream tests on a POSIX system: the standard handles
// are pointed at pipes, files, the null device (and on Linux /dev/full or a
// pseudo-terminal), and the bytes that reach them are read back exactly
// (the streams over them: tests/support/streams.h).
// The Windows half (tests/support/windows/os_support.h) gives the same
// helpers over the system's HANDLEs; the build puts the target's half on
// the include path.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <pty.h>  // openpty; the BSDs and macOS declare it in <util.h> or <libutil.h>
#elif defined(__FreeBSD__)
#include <libutil.h>
#else
#include <util.h>
#endif

#include "platform/posix/handles.h"

namespace testing_support {

// What the helpers pass a handle as: a file descriptor.
using os_handle = int;

// A pipe with both ends closed on exec: in one call where the system has
// pipe2 (Linux, the BSDs), else pipe and then the flags.
inline int cloexec_pipe(int p[2]) {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
  return ::pipe2(p, O_CLOEXEC);
#else
  if (::pipe(p) != 0) return -1;
  ::fcntl(p[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(p[1], F_SETFD, FD_CLOEXEC);
  return 0;
#endif
}

// A pipe whose write end stands in for an output handle.
struct out_pipe {
  int rd = -1, wr = -1;
  out_pipe() {
    int p[2];
    if (cloexec_pipe(p) == 0) { rd = p[0]; wr = p[1]; }
    ::fcntl(rd, F_SETFL, O_NONBLOCK);
  }
  ~out_pipe() {
    if (rd >= 0) ::close(rd);
    if (wr >= 0) ::close(wr);
  }
  // Everything that has reached the pipe so far.
  std::string drain() {
    std::string s;
    char b[4096];
    for (;;) {
      ssize_t r = ::read(rd, b, sizeof b);
      if (r <= 0) break;
      s.append(b, static_cast<std::size_t>(r));
    }
    return s;
  }
};

// A pipe already holding text, its write end closed: handle 0 reads text,
// then end of input.
inline int input_of(const std::string& text) {
  int p[2];
  if (cloexec_pipe(p) != 0) return -1;
#ifdef F_SETPIPE_SZ  // Linux's: elsewhere a long text needs a reader while it is written
  ::fcntl(p[1], F_SETPIPE_SZ, 1 << 20);
#endif
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::write(p[1], text.data() + done, text.size() - done);
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  ::close(p[1]);
  return p[0];
}

// What a child process left on one handle, and how it ended: its exit
// status, or 128 + the signal that ended it.
struct child_run {
  std::string bytes;
  int status;
};

// Runs body in a child process with handle h on a pipe, and handle 0 on
// /dev/null unless h is 0; the child ends with status 99 if body returns.
template <class F>
child_run in_child(int h, F body) {
  out_pipe pipe;
  pid_t pid = ::fork();
  if (pid == 0) {
    platform::bind_handle(0, ::open("/dev/null", O_RDONLY));
    platform::bind_handle(h, pipe.wr);
    body();
    ::_exit(99);
  }
  ::close(pipe.wr);
  pipe.wr = -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::fcntl(pipe.rd, F_SETFL, 0);  // the child is gone: read to the end
  return {pipe.drain(), WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// A pseudo-terminal, closed at the end of the scope. `why` is empty when it
// opened, else the reason it did not: a build chroot may have no /dev/pts.
struct pty {
  int master = -1, slave = -1;
  std::string why;
  pty() {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
      why = std::string("no pseudo-terminal can be opened here (") + std::strerror(errno) + ")";
    }
  }
  ~pty() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
};

// Opens pseudo-terminal `name`, or ends the test: skipped where none can be
// opened, but under CI, which has them, a failure rather than a pass unseen.
#define OPEN_PTY_OR_SKIP(name)                                                      \
  testing_support::pty name;                                                         \
  if (!name.why.empty()) {                                                           \
    const char* ci_ = std::getenv("CI");                                             \
    if (ci_ && (std::strcmp(ci_, "true") == 0 || std::strcmp(ci_, "1") == 0)) {      \
      FAIL() << name.why;                                                            \
    }                                                                                \
    GTEST_SKIP() << name.why;                                                        \
  }

// A handle on the null device for writing, and its closing.
inline int null_output() { return ::open("/dev/null", O_WRONLY | O_CLOEXEC); }
inline void close_handle(int fd) { ::close(fd); }
// What handle h is bound to now, and what it is bound to at start.
inline int handle_now(int h) { return platform::handle_fd(h); }
inline int standard_handle(int h) { return h; }

}  // namespace testing_support
