// SPDX-License-Identifier: MIT
// The terminal layer's port over the page's terminal: the bytes it was
// typed (or pasted), the waits that a resize ends, the echo and the line's
// picture shown on it, and xterm's capabilities. No job control: the page
// is always in the foreground.
#pragma once

#include "terminal/port.h"

namespace platform {

class page_terminal final : public terminal::terminal_port {
 public:
  long now() override;
  // The page's queue first, without a wait; else the program sleeps until
  // a byte comes, the deadline passes or (with wake) the window changes.
  long arrived(unsigned char* buf, std::size_t n, long deadline, bool wake) override;
  terminal::port_events take_events() override;
  void write(const char* s, std::size_t n) override;
  terminal::geometry size() override;
  const terminal::line_caps& caps() override;
  // A browser terminal's: DEL erases (xterm.js sends it for Backspace),
  // ^U, ^W, ^D, and ^C, which interrupts; the next key is entered as it is
  // after ^Q, since ^V is the browser's paste there.
  terminal::edit_chars chars() override {
    terminal::edit_chars c;
    c.lnext = kLiteralNext;
    return c;
  }
  static constexpr int kLiteralNext = 0x11;  // Ctrl-Q
};

}  // namespace platform
