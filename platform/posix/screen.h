// SPDX-License-Identifier: MIT
// The screen of the controlling terminal, reached apart from the standard
// handles so that clearing it never puts escape bytes into redirected output.
#pragma once

#include "terminal/caps.h"
#include "terminal/cursor.h"

namespace platform {

// Run once at start: opens the controlling terminal and looks up how this
// kind of terminal clears its screen, and what the line editor draws with
// (cursor moves, clears, how it wraps at the right edge). With no
// controlling terminal, TERM unset or unknown, or no clear capability, the screen is left alone later.
void screen_start();

// What the line editor draws with, as looked up at start; param fills in
// the numbered sequences (screen_param).
const terminal::line_caps& screen_line_caps();

// The sequence cap (one of the numbered ones above) with n filled in;
// empty when cap is.
const char* screen_param(const char* cap, int n);

// Blanks the whole screen (not its scrollback) in the terminal's current
// colours and puts the cursor at the top-left corner. Does nothing when
// screen_start found no way to do it, or when the process is not in the
// terminal's foreground process group (a background run leaves the user's
// screen alone). Result: the descriptor of the terminal cleared, or -1.
int screen_clear();

// The geometry the line editor lays its line out with, for a window of
// cols columns and rows rows as the terminal reports them (0 where it does
// not say): the width (the terminal description's figure or 80 when the
// terminal does not say), the height, how it wraps,
// and whether LF returns to column 0. A terminal that lacks the sequences
// for moving up a row or to a column is given terminal::layout::one_row: the editor
// then keeps the line within its row.
terminal::geometry screen_geometry(int cols, int rows);

}  // namespace platform
