// SPDX-License-Identifier: MIT
// The console services on a Unix terminal: its modes, the signal handlers
// that give it back, the screen, and the terminal layer behind handle 0
// and the single key.
#include "platform/console.h"

#include "platform/console_route.h"
#include "platform/posix/handles.h"
#include "platform/posix/same_device.h"
#include "platform/posix/screen.h"
#include "platform/posix/signals.h"
#include "platform/posix/tty_modes.h"
#include "platform/posix/tty_port.h"
#include "terminal/byte_console.h"

namespace platform {
namespace {

// The one terminal of the run: handle 0's, its port and the layer over it,
// and which descriptors reach its screen.
struct console_terminal final : console_route {
  unix_terminal port;
  terminal::byte_console layer{port};
  same_device screen;

  // Handle 0 is read through the line editor while it is the terminal in
  // line mode (not during the key wait, and not once a test has pointed
  // the handle elsewhere).
  bool takes_input(int fd) override { return tty_in_line_mode() && fd == tty_fd(); }
  long read_line(void* buf, std::size_t n) override { return layer.read_line(buf, n); }
  // The prompt on the terminal tells the line editor where its line starts.
  void wrote(int fd, const void* buf, std::size_t n) override {
    if (n > 0 && same_device_is(screen, fd)) layer.wrote(buf, n);
  }
};
console_terminal tty;

}  // namespace

void console_start() {
  int fd = handle_fd(0);
  if (is_terminal(0) && tty_save(fd)) {
    signals_start();
    if (tty_enter()) {
      tty.port.open(tty_fd(), tty_echo_fd());
      same_device_start(tty.screen, fd);
      handles_route(&tty);
    }
  }
  screen_start();
}

void console_clear() {
  int fd = screen_clear();
  if (fd >= 0 && same_device_is(tty.screen, fd)) tty.layer.cleared();
}

console_key console_read_key() {
  if (!tty_key_mode_begin()) return {};
  console_key k = tty.layer.read_key();
  tty_key_mode_end();
  return k;
}

}  // namespace platform
