// SPDX-License-Identifier: MIT
// Where a terminal's cursor goes as bytes are written to it: the one model
// that both the column tracking and the line editor's redraw reckon with.
#pragma once

#include <cstddef>

#include "terminal/width.h"  // is_continuation

namespace terminal {

// How the line editor lays its line out on a terminal.
enum class layout {
  across_rows,  // wrapped at the width, the cursor moved up and to a column
  one_row,      // a window on the row the line starts on: the terminal cannot
                // move the cursor up or to a column (line_view.h)
};

// The terminal's width and how it wraps at its right edge (terminfo's am
// and xenl).
struct geometry {
  int width = 80;            // the terminal's columns
  bool wraps = true;         // am: a character in the last column moves on to the next row
  bool late_wrap = true;     // xenl: ... only when the next character comes
  bool lf_returns = false;   // LF also goes back to column 0 (output turns it into CR LF)
  layout mode = layout::across_rows;
  int height = 0;            // the screen's rows, 0 when not known

  // The column count the cursor model wraps at: the width across rows;
  // none on one row, where columns are simply counted and the window
  // keeps the picture within the row.
  int wrap_width() const { return mode == layout::one_row ? kUnbounded : width; }
  static constexpr int kUnbounded = 1 << 30;

  // How Enter shows: the cursor to the start of the next line. With the
  // terminal's own output processing turning LF into CR LF, LF alone does it.
  const char* line_end() const { return lf_returns ? "\n" : "\r\n"; }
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

// The cursor after a character of n cells (0, 1 or 2) is written at s. A
// wide character that finds one column left on a wrapping terminal goes to
// the next row whole, the last column left blank.
spot after_cells(spot s, int n, const geometry& g);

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

// Where the bytes s[0..n) leave a cursor that stood at `at`, as a terminal
// shows them: a character takes its cells (width.h), a
// tab goes to the next stop, CR to column 0, LF to the next row (and column
// 0 with g.lf_returns), BS one column back.
spot column_after(spot at, const char* s, std::size_t n, const geometry& g);

}  // namespace terminal
