// SPDX-License-Identifier: MIT
// What a terminal that follows xterm draws with, given without a terminal
// description (a browser's terminal has none to look up).
#pragma once

#include "terminal/caps.h"
#include "terminal/cursor.h"

namespace terminal {

// xterm's: BS for one column left; CSI K and CSI J to clear to the end of
// the line and of the screen; CSI A (and CSI n A) up, CSI n B down, CSI n C
// right, CSI n G to a column (counted from 1); it wraps, the wrap waiting
// for the next character.
const line_caps& xterm_caps();

// Fills in a numbered sequence of these: its one marker is "%d" for n, or
// "%i" for n + 1 (a column counted from 1). The result stands until the
// next call.
const char* xterm_param(const char* cap, int n);

// Such a terminal's window as the layer lays the line out in it: cols by
// rows, xterm's wrapping, and LF moving down only (nothing turns it into
// CR LF on the way to the terminal).
geometry xterm_geometry(int cols, int rows);

// Clears the whole screen (not its scrollback) and puts the cursor at the
// top-left corner: CSI H, CSI 2 J.
inline constexpr char kXtermClear[] = "\x1b[H\x1b[2J";

}  // namespace terminal
