// SPDX-License-Identifier: MIT
// How a console that delivers bytes joins the standard handles without the
// handles knowing it: handle 0's reads go to its line editor, and the
// bytes written on handles 1 and 2 reach it. Given by the console of an OS
// folder that has one (terminal/byte_console.h), taken by its handles.
#pragma once

#include <cstddef>

namespace platform {

class console_route {
 public:
  // Whether a read of handle 0, now on descriptor fd, is the console's
  // (its line mode is in force, and the handle is on its terminal).
  virtual bool takes_input(int fd) = 0;
  // Such a read: as handle_read's (handles.h).
  virtual long read_line(void* buf, std::size_t n) = 0;
  // The n bytes that handle 1 or 2 took for descriptor fd. Where the
  // handles have no descriptor of their own for the console's screen (the
  // page's terminal), they are shown here; elsewhere they are already
  // written, and the console only sees where they leave the cursor.
  virtual void wrote(int fd, const void* buf, std::size_t n) = 0;

 protected:
  ~console_route() = default;
};

// From now on the handles go through r; null turns the route off. The
// handles of each OS folder with such a console define it.
void handles_route(console_route* r);

}  // namespace platform
