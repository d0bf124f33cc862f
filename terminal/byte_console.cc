// SPDX-License-Identifier: MIT
// A byte console's entry points over its port and session.
#include "terminal/byte_console.h"

#include <cerrno>

#include "platform/process.h"

namespace terminal {

long byte_console::read_line(void* buf, std::size_t n) {
  constexpr int kInterrupted = 128 + 2;  // as a shell reports SIGINT
  long r = terminal_read_line(session_, port_, buf, n);
  if (r == kLineInterrupted) platform::_exit(kInterrupted);
  if (r == -1) errno = ENOMEM;
  return r;
}

void byte_console::wrote(const void* buf, std::size_t n) {
  terminal_wrote(session_, buf, n, port_.size());
}

void byte_console::cleared() { terminal_cleared(session_); }

platform::console_key byte_console::read_key() { return terminal_read_key(session_, port_); }

}  // namespace terminal
