// SPDX-License-Identifier: MIT
// Where a terminal's cursor goes as bytes are written to it: the one model
// that both the column tracking and the line editor's redraw reckon with.
#pragma once

#include <cstddef>

namespace platform {

// How the terminal wraps at its right edge (terminfo's am and xenl).
struct geometry {
  int width = 80;
  bool wraps = true;         // am: a character in the last column moves on to the next row
  bool late_wrap = true;     // xenl: ... only when the next character comes
  bool lf_returns = false;   // LF also goes back to column 0 (output turns it into CR LF)
};

// A cursor place relative to where counting began: a row offset, a column,
// and whether the cursor waits in the last column with the wrap still to
// come ("pending"), where a character goes to the start of the next row.
struct spot {
  int row = 0;
  int col = 0;
  bool pending = false;
  bool operator==(const spot&) const = default;
};

// The cursor after one character cell is written at s.
spot after_cell(spot s, const geometry& g);

// The cursor after a tab written at s: the next stop (every 8 columns), or
// the last column when no stop is left on the row; a tab never wraps. With
// the wrap pending a tab does nothing, which is also how the line editor
// echoes it there (terminals disagree about a tab sent at that moment).
spot after_tab(spot s, const geometry& g);

// Where a cell written at s lands: s itself, or the start of the next row
// when the wrap is pending.
spot cell_place(spot s);

// A byte that does not show as itself: the C0 controls but tab, and DEL.
constexpr bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// A byte that continues a UTF-8 character: it takes no cell of its own.
constexpr bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Where the bytes s[0..n) leave a cursor that stood at `at`, as a terminal
// shows them: a character takes a cell (a UTF-8 continuation byte none), a
// tab goes to the next stop, CR to column 0, LF to the next row (and column
// 0 with g.lf_returns), BS one column back.
spot column_after(spot at, const char* s, std::size_t n, const geometry& g);

}  // namespace platform
