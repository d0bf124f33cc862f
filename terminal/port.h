// SPDX-License-Identifier: MIT
// The one way the terminal layer reaches its terminal: the bytes that have
// arrived, the bytes to show, the window's size and what the terminal draws
// with, and the events that matter to a line being edited. Each console
// that delivers bytes (a Unix terminal, a browser's terminal) gives one;
// the layer's tests give a recorded exchange.
#pragma once

#include <cstddef>

#include "terminal/caps.h"
#include "terminal/cursor.h"

namespace terminal {

// The terminal's own editing characters, as its settings give them: each a
// byte value, or -1 where the setting is off. A user's printable choice
// (stty erase '#') counts as well. The defaults are a browser terminal's.
// intr is the interrupt character where the console leaves it to the
// layer (a terminal whose own driver raises a signal for it gives -1): at
// a line, it ends the read as interrupted (see session.h).
struct edit_chars {
  int erase = 0x7F, kill = 0x15, werase = 0x17, eof = 0x04, lnext = 0x16, intr = 0x03;
  bool operator==(const edit_chars&) const = default;
};

// What has happened to the terminal since the events were last taken.
struct port_events {
  bool resized = false;      // the window's size may have changed
  bool continued = false;    // stopped and continued: the screen may have changed under the line
  bool interrupted = false;  // an interrupt asked for by the console itself (no signal did it)
};

class terminal_port {
 public:
  static constexpr long kForever = -1;  // a deadline that never comes
  static constexpr long kNow = 0;       // a deadline always past: no wait at all
  static constexpr long kEnded = -1;    // arrived(): the terminal yields no more
  static constexpr long kWoken = -2;    // arrived(): an event ended the wait

  // Milliseconds on a clock that only goes forward from 0 or more;
  // deadlines are on it.
  virtual long now() = 0;

  // Up to n bytes that have arrived, into buf; waits for the first one
  // until `deadline` (one already past: no wait at all; kForever: no
  // limit). With `wake`, an event (take_events) marked before a byte comes
  // ends the wait at once, as does one marked before the call. Result: the
  // count (> 0); 0 when nothing came by the deadline; kEnded; kWoken.
  virtual long arrived(unsigned char* buf, std::size_t n, long deadline, bool wake) = 0;

  // The events marked since the last call, and the marks taken.
  virtual port_events take_events() = 0;

  // Shows n bytes on the terminal (the echo and the line's picture).
  virtual void write(const char* s, std::size_t n) = 0;

  // The window as it is now, and what the terminal draws and edits with.
  virtual geometry size() = 0;
  virtual const line_caps& caps() = 0;
  virtual edit_chars chars() = 0;

  // Job control: false while the program stands in the background; then
  // wait_for_foreground returns once it is brought forward. A console
  // without job control keeps the defaults.
  virtual bool in_foreground() { return true; }
  virtual void wait_for_foreground() {}

  // A line has been handed over (or the key taken): whatever the port held
  // back for the time of the wait (signals, say) is let in.
  virtual void wait_done() {}

 protected:
  ~terminal_port() = default;
};

}  // namespace terminal
