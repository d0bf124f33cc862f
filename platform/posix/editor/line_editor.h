// SPDX-License-Identifier: MIT
// The line editor over handle 0's terminal in line mode: what a read of
// handle 0 delivers when it is a terminal, as a console's own line input
// would, with the typing echoed and edited by the program.
#pragma once

#include <cstddef>

namespace platform {

// Delivers up to n bytes of the next line the user types and edits, ending
// in CR LF; a line longer than n is handed out over several calls, and a
// new line is taken in only once the last one is all delivered. Keys are
// taken in, and echoed, only here, so keys typed ahead show in order after
// the prompt they answer.
//
// Keys: Enter (CR or LF; CR LF arriving together counts once) ends the line; Backspace (DEL, ^H), Delete, Left,
// Right, Home, End (^A, ^E), ^U (the text before the cursor), ^W (the word
// before the cursor); Up and Down recall the earlier lines of this run; ^D
// on an empty line is the end of input, on a non-empty one delivers the line
// as it stands, with no line end. A tab enters the line and is echoed as
// a tab. Other control bytes, Ctrl-Z among them, enter the line and show as
// ^ and a letter. Escape, function keys and Alt
// combinations change nothing.
//
// The line is laid out from the column the program's own output left the
// cursor in (column.h) and wraps at the terminal's width; after a
// continue or a resize it is drawn again (line_view.h).
//
// Result: the count delivered; 0 at the end of input.
long line_editor_read(void* buf, std::size_t n);

// Forgets the line being handed out and the earlier lines (for tests).
void line_editor_reset();

}  // namespace platform
