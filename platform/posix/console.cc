// SPDX-License-Identifier: MIT
// The console services on a Unix terminal: its modes, the signal handlers
// that give it back, the screen, and the terminal layer behind handle 0
// and the single key.
#include "platform/console.h"

#include <cerrno>

#include "platform/posix/handles.h"
#include "platform/posix/same_device.h"
#include "platform/posix/screen.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal.h"
#include "platform/posix/tty_port.h"
#include "terminal/session.h"

namespace platform {
namespace {

// The one terminal of the run: handle 0's, its port and the layer's state.
struct console_terminal {
  unix_terminal port;
  terminal::terminal_session session;
  same_device screen;
};
console_terminal tty;

// Handle 0 is read through the line editor while it is the terminal in
// line mode (not during the key wait, and not once a test has pointed the
// handle elsewhere).
bool editor_takes(int fd) { return terminal_line_mode() && fd == terminal_fd(); }

long read_line(void* buf, std::size_t n) {
  long r = terminal::terminal_read_line(tty.session, tty.port, buf, n);
  if (r == -1) errno = ENOMEM;  // no room to edit in
  return r;
}

// The prompt on the terminal tells the line editor where its line starts.
void wrote(int fd, const void* buf, std::size_t n) {
  if (n > 0 && same_device_is(tty.screen, fd)) terminal::terminal_wrote(tty.session, buf, n, screen_geometry());
}

}  // namespace

void console_start() {
  int fd = handle_fd(0);
  if (is_terminal(0) && terminal_save(fd)) {
    signals_start();
    if (terminal_enter()) {
      tty.port.open(terminal_fd(), terminal_echo_fd());
      same_device_start(tty.screen, fd);
      handles_route_input(editor_takes, read_line);
      handles_watch_output(wrote);
    }
  }
  screen_start();
}

void console_clear() {
  int fd = screen_clear();
  if (fd >= 0 && same_device_is(tty.screen, fd)) terminal::terminal_cleared(tty.session);
}

console_key console_read_key() {
  if (!terminal_key_mode_begin()) return {};
  console_key k = terminal::terminal_read_key(tty.session, tty.port);
  terminal_key_mode_end();
  return k;
}

}  // namespace platform
