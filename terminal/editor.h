// SPDX-License-Identifier: MIT
// The line editor: what a read of the console's input delivers when it is
// a terminal, as a console's own line input would, with the typing echoed
// and edited by the program.
#pragma once

#include <cstddef>

#include "terminal/buffer.h"
#include "terminal/column.h"
#include "terminal/history.h"
#include "terminal/key_map.h"
#include "terminal/keys.h"
#include "terminal/port.h"

namespace terminal {

// The editor's own state between reads: the line being handed out, and
// the earlier lines.
struct line_editor {
  buffer<char> ready;        // the line being handed out, then
  const char* ending = "";   // its line end, if any
  std::size_t handed = 0;    // the count of both handed out so far
  line_history history;
  bool ended = false;        // the input has ended for the rest of the run
  // What each one-byte key does, and the editing characters it was built
  // from: built again only when the terminal's settings change.
  key_map keys;
  edit_chars keys_for;
  bool keys_known = false;
};

// editor_read's result when the console's interrupt ended the line.
constexpr long kLineInterrupted = -2;

// Delivers up to n bytes of the next line the user types and edits, ending
// in CR LF; a line longer than n is handed out over several calls, and a
// new line is taken in only once the last one is all delivered. Keys are
// taken in, and echoed, only here, so keys typed ahead show in order after
// the prompt they answer.
//
// Keys: what each key does is the manual page's (average.1, "Line
// editing"), the one place it is written. After Escape the rest of a key
// is awaited for up to kSequenceMs (keys.h). The console's own
// interrupt (edit_chars.intr, or the port's interrupted event) shows as
// ^C and ends the read with kLineInterrupted.
//
// The line is laid out from the column the program's own output left the
// cursor in (column.h) and wraps at the terminal's width; after a
// continue or a resize it is drawn again (line_view.h).
//
// Result: the count delivered; 0 at the end of input (and at once on
// every read after it); -1 when there is no room to edit in.
long editor_read(line_editor& ed, key_decoder& keys, column_model& column, terminal_port& p,
                 void* buf, std::size_t n);

// Draws again what the program last wrote on the cursor's row of the
// terminal, as a half-typed line is drawn again: after a continue or a
// resize while no line is being read (the key wait). width_was is the
// terminal's width (geometry::columns) when that text was written;
// continued, whether a continue came (then drawn from the cursor's row,
// whatever the width, as after a stop). Nothing is drawn when that text
// is not known.
void editor_draw_row_again(const column_model& column, terminal_port& p, int width_was,
                           bool continued);

}  // namespace terminal
