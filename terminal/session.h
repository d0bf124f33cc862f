// SPDX-License-Identifier: MIT
// The terminal layer's entry points: what a console that delivers bytes
// calls for handle 0's reads, the single key, and the program's own output
// reaching the screen, over one session and its port (byte_console.h
// pairs the two for a console).
#pragma once

#include <cstddef>

#include "platform/console.h"
#include "terminal/column.h"
#include "terminal/editor.h"
#include "terminal/keys.h"
#include "terminal/port.h"

namespace terminal {

// All of the layer's state for one terminal: the key decoder's kept bytes,
// the line being handed out, the history, the column model.
struct terminal_session {
  key_decoder keys;
  line_editor editor;
  column_model column;
};

// What a read of handle 0 gives while it is this terminal: the next typed
// and edited line, ending in CR LF, handed out over as many calls as n
// needs (editor.h says how the keys edit it). Result: the count; 0 at the
// end of input; -1 (no room to edit in); kLineInterrupted (the console's
// own interrupt, where it leaves that to the layer).
long terminal_read_line(terminal_session& s, terminal_port& p, void* buf, std::size_t n);

// The single key (the key wait): redraws after a resize or continue while
// it waits; Escape alone is 27. Keys typed ahead are kept; a key's whole
// sequence is taken in with it. The console's interrupt plays no part
// here: Ctrl-C is the key 3.
platform::console_key terminal_read_key(terminal_session& s, terminal_port& p);

// The column model: the program's own output reached this terminal's
// screen (bytes written on handles 1 or 2 when they are the same device),
// laid out with g; or the screen was cleared.
void terminal_wrote(terminal_session& s, const void* buf, std::size_t n, const geometry& g);
void terminal_cleared(terminal_session& s);

}  // namespace terminal
