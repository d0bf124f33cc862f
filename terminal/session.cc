// SPDX-License-Identifier: MIT
// The terminal layer's entry points over one session and its port.
#include "terminal/session.h"

namespace terminal {

long terminal_read_line(terminal_session& s, terminal_port& p, void* buf, std::size_t n) {
  return editor_read(s.editor, s.keys, s.column, p, buf, n);
}

platform::console_key terminal_read_key(terminal_session& s, terminal_port& p) {
  constexpr unsigned char kEscape = 27;
  key_source src{p, s.keys};
  int width = p.size().width;
  key k;
  for (;;) {
    k = keys_read(src, true, kEscapeMs);
    if (k.kind != key_kind::woken) break;
    port_events ev = p.take_events();
    // Continued in the background, it waits to be brought forward; there,
    // what it showed last (the result, say) is shown again below the
    // shell's own lines.
    if (!p.in_foreground()) {
      p.wait_for_foreground();
      continue;
    }
    int now = p.size().width;
    if (ev.continued || now != width) editor_draw_row_again(s.column, p, width, ev.continued);
    width = now;
  }
  p.wait_done();
  switch (k.kind) {
    case key_kind::text: return {platform::console_key::character, k.bytes[0]};
    case key_kind::escape: return {platform::console_key::character, kEscape};
    case key_kind::none: return {platform::console_key::ended, 0};
    default: return {platform::console_key::no_character, 0};
  }
}

void terminal_wrote(terminal_session& s, const void* buf, std::size_t n, const geometry& g) {
  column_count(s.column, static_cast<const char*>(buf), n, g);
}

void terminal_cleared(terminal_session& s) { column_cleared(s.column); }

}  // namespace terminal
