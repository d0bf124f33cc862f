// SPDX-License-Identifier: MIT
// A console that delivers bytes (a Unix terminal, the page's terminal) as
// the OS folder's handles and console services reach it: the folder's port
// and the layer's state for it, paired once, with the four entry points
// those services call. The folder keeps one for the run.
#pragma once

#include <cstddef>

#include "platform/console.h"
#include "terminal/port.h"
#include "terminal/session.h"

namespace terminal {

class byte_console {
 public:
  explicit byte_console(terminal_port& port) : port_(port) {}
  byte_console(const byte_console&) = delete;
  byte_console& operator=(const byte_console&) = delete;

  // A read of handle 0 while it is this terminal: the next typed and
  // edited line, ending in CR LF, over as many calls as n needs. Result:
  // the count; 0 at the end of input; -1 when there is no room to edit in
  // (errno ENOMEM). The console's own interrupt at a line, where the
  // console leaves it to the layer, ends the run as a shell's interrupt
  // ends a job (status 128 + 2): there is no shell to go back to.
  long read_line(void* buf, std::size_t n);

  // The program's own output reached this terminal's screen (bytes
  // written on handles 1 or 2 that the console knows went there): the
  // column the next line starts in.
  void wrote(const void* buf, std::size_t n);

  // The screen was cleared: the cursor is home.
  void cleared();

  // The single key, taken without echo (session.h).
  platform::console_key read_key();

 private:
  terminal_port& port_;
  terminal_session session_;
};

}  // namespace terminal
