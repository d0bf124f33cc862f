// SPDX-License-Identifier: MIT
// The console services on a Linux terminal: its modes, the signal handlers
// that give it back, the screen, the line editor behind handle 0 and the
// single key.
#include "platform/console.h"

#include "platform/posix/editor/column.h"
#include "platform/posix/editor/line_editor.h"
#include "platform/posix/handles.h"
#include "platform/posix/keys.h"
#include "platform/posix/screen.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal.h"

namespace platform {
namespace {

constexpr unsigned char kEscape = 27;

// Handle 0 is read through the line editor while it is the terminal in
// line mode (not during the key wait, and not once a test has pointed the
// handle elsewhere).
bool editor_takes(int fd) { return terminal_line_mode() && fd == terminal_fd(); }

}  // namespace

void console_start() {
  int fd = handle_fd(0);
  if (is_terminal(0) && terminal_save(fd)) {
    signals_start();
    if (terminal_enter()) {
      column_start(fd, screen_geometry);
      handles_route_input(editor_takes, line_editor_read);
      // The prompt on the terminal tells the line editor where its line starts.
      handles_watch_output(column_wrote);
    }
  }
  screen_start();
}

void console_clear() {
  int fd = screen_clear();
  if (fd >= 0) column_cleared(fd);
}

console_key console_read_key() {
  if (!terminal_key_mode_begin()) return {};
  key k = keys_read(terminal_fd());
  terminal_key_mode_end();
  switch (k.kind) {
    case key_kind::text: return {console_key::character, k.bytes[0]};
    case key_kind::escape: return {console_key::character, kEscape};
    case key_kind::none: return {console_key::ended, 0};
    default: return {console_key::no_character, 0};
  }
}

}  // namespace platform
