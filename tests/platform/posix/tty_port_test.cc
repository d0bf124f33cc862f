// SPDX-License-Identifier: MIT
// The Unix terminal's port over a pseudo-terminal: its count of queued
// bytes. (The key decoder's table runs over the recorded port, in
// tests/terminal/keys_test.cc.)
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/tty_port.h"
#include "os_support.h"

namespace {

// Bytes counted as queued and then taken from the terminal behind the
// program's back (by the shell, while the program stood stopped with its
// continue held back) are not awaited in a read: the port says that
// nothing came, and what is typed afterwards arrives as usual.
TEST(UnixTerminalPort, AQueueDroppedAfterItWasCountedIsNotAwaitedInARead) {
  OPEN_PTY_OR_SKIP(p);
  struct termios raw;
  ASSERT_EQ(::tcgetattr(p.slave, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(p.slave, TCSANOW, &raw), 0);
  ASSERT_EQ(::write(p.master, "abc", 3), 3);
  struct pollfd in = {p.slave, POLLIN, 0};
  ASSERT_EQ(::poll(&in, 1, 5000), 1);
  platform::unix_terminal port;
  port.open(p.slave, -1);
  unsigned char b[4] = {};
  ASSERT_EQ(port.arrived(b, 1, terminal::terminal_port::kForever, false), 1);
  EXPECT_EQ(b[0], 'a');
  ASSERT_EQ(::tcflush(p.slave, TCIFLUSH), 0);
  ::alarm(10);  // a read that waits for the dropped bytes ends the run here
  EXPECT_EQ(port.arrived(b, 1, terminal::terminal_port::kNow, false), 0);
  ::alarm(0);
  ASSERT_EQ(::write(p.master, "d", 1), 1);
  ASSERT_EQ(port.arrived(b, 1, terminal::terminal_port::kForever, false), 1);
  EXPECT_EQ(b[0], 'd');
}

}  // namespace
