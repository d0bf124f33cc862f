// SPDX-License-Identifier: MIT
// The Unix terminal's port over a pseudo-terminal: its count of queued
// bytes, its wake and its deadlines. (The key decoder's table runs over the
// recorded port, in tests/terminal/keys_test.cc.)
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/posix/tty_events.h"
#include "platform/posix/tty_port.h"
#include "os_support.h"

namespace {

// The pseudo-terminal in raw mode with `keys` typed and arrived on it.
bool typed_raw(const testing_support::pty& p, const char* keys) {
  struct termios raw;
  if (::tcgetattr(p.slave, &raw) != 0) return false;
  ::cfmakeraw(&raw);
  std::size_t n = std::strlen(keys);
  if (::tcsetattr(p.slave, TCSANOW, &raw) != 0 ||
      ::write(p.master, keys, n) != static_cast<ssize_t>(n))
    return false;
  struct pollfd in = {p.slave, POLLIN, 0};
  return ::poll(&in, 1, 5000) == 1;
}

// The lowest descriptor number not in use.
int lowest_free() {
  int fd = ::dup(0);
  ::close(fd);
  return fd;
}

// A look that must not wait never waits, with the port's non-blocking twin
// of the terminal or without it (here the descriptor limit refuses it; a
// terminal whose name is not found, or whose open is refused, leaves the
// port the same): after a burst read to its end, and after bytes counted
// as queued were taken from the terminal behind the program's back (by the
// shell, while the program stood stopped with its continue held back). The
// keys typed afterwards arrive as usual.
TEST(UnixTerminalPort, ALookNeverWaitsForBytesThatAreNotThere) {
  struct {
    const char* name;
    bool twin;
    bool dropped;  // else the burst is read to its end
  } cases[] = {
      {"read to its end", true, false},
      {"dropped", true, true},
      {"read to its end, no twin", false, false},
      {"dropped, no twin", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OPEN_PTY_OR_SKIP(p);
    ASSERT_TRUE(typed_raw(p, "abc"));
    platform::unix_terminal port;
    struct rlimit was;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    int before = lowest_free();
    if (!c.twin) {
      struct rlimit none_left = was;
      none_left.rlim_cur = static_cast<rlim_t>(before);
      ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none_left), 0);
    }
    port.open(p.slave, -1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &was), 0);
    EXPECT_EQ(lowest_free(), c.twin ? before + 1 : before) << "the twin as the case has it";
    unsigned char b[4] = {};
    ASSERT_EQ(port.arrived(b, 1, terminal::terminal_port::kForever, false), 1);
    EXPECT_EQ(b[0], 'a');
    ::alarm(10);  // a read that waits for bytes not there ends the run here
    if (c.dropped) {
      ASSERT_EQ(::tcflush(p.slave, TCIFLUSH), 0);
    } else {
      EXPECT_EQ(port.arrived(b, 4, terminal::terminal_port::kNow, false), 2);
    }
    EXPECT_EQ(port.arrived(b, 1, terminal::terminal_port::kNow, false), 0);
    EXPECT_EQ(port.arrived(b, 1, terminal::terminal_port::kNow, true), 0);
    ::alarm(0);
    ASSERT_EQ(::write(p.master, "d", 1), 1);
    ASSERT_EQ(port.arrived(b, 1, terminal::terminal_port::kForever, false), 1);
    EXPECT_EQ(b[0], 'd');
  }
}

// A resize or continue marked while bytes stand queued ends a wait that
// asks for the wake at once, before the bytes: the line is drawn again
// before the rest of a paste is taken.
TEST(UnixTerminalPort, AMarkMadeWhileBytesAreQueuedWakesAtOnce) {
  OPEN_PTY_OR_SKIP(p);
  ASSERT_TRUE(typed_raw(p, "ab"));
  platform::unix_terminal port;
  port.open(p.slave, -1);
  unsigned char b[4] = {};
  ASSERT_EQ(port.arrived(b, 1, terminal::terminal_port::kForever, true), 1);
  platform::mark_resized();  // as the window's signal does
  ::alarm(10);               // a wait for a byte already taken ends the run here
  EXPECT_EQ(port.arrived(b, 1, terminal::terminal_port::kForever, true),
            terminal::terminal_port::kWoken);
  EXPECT_TRUE(port.take_events().resized);
  EXPECT_EQ(port.arrived(b, 1, terminal::terminal_port::kNow, true), 1);
  EXPECT_EQ(b[0], 'b');
  ::alarm(0);
  port.wait_done();
}

// The interval timer's ticks, each cutting a wait short; after about ten
// seconds of them a wait that never ends ends the run.
volatile std::sig_atomic_t ticks = 0;
void tick(int) {
  ticks = ticks + 1;
  if (ticks > 500) ::_exit(1);
}

// A wait keeps its deadline, in milliseconds on the port's clock: cut
// short by signals every 20 ms it goes on for the time left, not the whole
// time again; one whose deadline has passed already does not wait at all.
TEST(UnixTerminalPort, AWaitEndsAtItsDeadlineThroughSignals) {
  OPEN_PTY_OR_SKIP(p);
  // The process's own interval timer, not a second thread: under a
  // user-mode emulator a thread that signals another was seen to end the
  // test binary (std::terminate) on 32-bit x86.
  struct sigaction on = {}, was = {};
  on.sa_handler = tick;  // no SA_RESTART: each one cuts the wait short
  ASSERT_EQ(::sigaction(SIGALRM, &on, &was), 0);
  struct itimerval every = {{0, 20000}, {0, 20000}}, off = {};
  ticks = 0;
  ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);
  platform::unix_terminal port;
  port.open(p.slave, -1);
  unsigned char b[4] = {};
  for (bool wake : {false, true}) {
    long deadline = port.now() + 150;
    EXPECT_EQ(port.arrived(b, 1, deadline, wake), 0) << wake;
    EXPECT_GE(port.now(), deadline) << wake;
    EXPECT_EQ(port.arrived(b, 1, port.now() - 5, wake), 0) << wake;
    port.wait_done();
  }
  ::setitimer(ITIMER_REAL, &off, nullptr);
  EXPECT_GT(ticks, 0) << "no signal came during the waits";
  ::sigaction(SIGALRM, &was, nullptr);
}

}  // namespace
