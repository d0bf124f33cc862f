// SPDX-License-Identifier: MIT
// What the page's terminal draws with. There is no terminal description in
// a page: xterm.js follows xterm, so these are xterm's own sequences.
#pragma once

#include "platform/terminal/caps.h"
#include "platform/terminal/cursor.h"

namespace platform {

// xterm's: BS for one column left; CSI K and CSI J to clear to the end of
// the line and of the screen; CSI A (and CSI n A) up, CSI n B down, CSI n C
// right, CSI n G to a column (counted from 1); it wraps, the wrap waiting
// for the next character.
const line_caps& xterm_caps();

// The page's window as the layer lays the line out in it: cols by rows,
// xterm's wrapping, and LF moving down only (nothing turns it into CR LF
// on the way to the terminal).
geometry xterm_geometry(int cols, int rows);

// Clears the whole screen (not its scrollback) and puts the cursor at the
// top-left corner: CSI H, CSI 2 J.
inline constexpr char kXtermClear[] = "\x1b[H\x1b[2J";

}  // namespace platform
