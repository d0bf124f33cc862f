// SPDX-License-Identifier: MIT
// Where the cursor of the terminal stands, as the program's own output has
// left it. The line editor needs the column its line starts in (a tab's
// width and the wrap at the right edge depend on it) and cannot ask the
// terminal: a query's answer would mix with keys typed ahead. The prompt
// before the line comes from the program itself, so counting what the
// program writes to that terminal (what its console says reached the same
// screen, the screen clear, and the editor's echo) tells it.
//
// Before anything is written the cursor is taken to stand at the start of
// a row, where a shell leaves it after the command line's Enter. When the
// program's output goes elsewhere the prompt never reaches the screen, and
// a line starts at column 0, where the clear or the last Enter left it.
#pragma once

#include <cstddef>

#include "terminal/cursor.h"

namespace terminal {

struct column_model {
  spot cursor;  // row is meaningless here: only the column is kept
  // The cursor's row on the screen, counted from the last clear; -1 when no
  // clear has been seen.
  int screen_row = -1;
  // The bytes written since the last line start, while they fit and are
  // plain text.
  char prompt[256] = {};
  std::size_t prompt_len = 0;
  bool prompt_known = true;
};

// Counts n bytes of the program's own output that reached the screen,
// laid out with g, the terminal's geometry at the time of the write.
void column_count(column_model& m, const char* s, std::size_t n, geometry g);

// The screen was cleared: the cursor is home.
void column_cleared(column_model& m);

// Where the next line begins: the cursor's column (row 0) and the text
// written before it on its line (the prompt), for drawing the line again
// after a stop. prompt is null when that text is not known (too long, or
// holding bytes whose effect is unknown).
struct line_start {
  spot at;
  const char* prompt;
  std::size_t prompt_len;
  int screen_row;  // the cursor's row on the screen since its last clear; -1 unknown
};
line_start column_now(const column_model& m);

// The line editor's echo left the cursor at the start of a fresh row, on
// screen row `row` (-1 when not known).
void column_line_ended(column_model& m, int row);

// The line editor's echo left the cursor at `at` with unknown text before
// it, on screen row `row` (-1 when not known).
void column_moved(column_model& m, spot at, int row);

}  // namespace terminal
