// SPDX-License-Identifier: MIT
// Where the cursor of handle 0's terminal stands, as the program's own
// output has left it. The line editor needs the column its line starts in
// (a tab's width and the wrap at the right edge depend on it) and cannot
// ask the terminal: a query's answer would mix with keys typed ahead. The
// prompt before the line comes from the program itself, so counting what
// the program writes to that terminal (through handles 1 and 2 when they
// are the same device, the screen clear, and the editor's echo) tells it.
//
// Before anything is written the cursor is taken to stand at the start of
// a row, where a shell leaves it after the command line's Enter. When
// handles 1 and 2 go elsewhere the prompt never reaches the screen, and a
// line starts at column 0, where the clear or the last Enter left it.
#pragma once

#include <cstddef>

#include "platform/posix/editor/cursor.h"

namespace platform {

// Run when handle 0's terminal (descriptor fd) is put in the program's
// mode: writes to the same device are counted from then on, laid out with
// the geometry `now` gives at the time of each write.
void column_start(int fd, geometry (*now)());

// Counts n bytes just written to descriptor fd, if fd is that terminal
// (what each descriptor is, is looked up at its first write).
void column_wrote(int fd, const void* buf, std::size_t n);

// The screen of the terminal on fd was cleared: if that is handle 0's
// terminal, its cursor is home.
void column_cleared(int fd);

// Where the next line begins: the cursor's column (row 0) and the text
// written before it on its line (the prompt), for drawing the line again
// after a stop. prompt is null when that text is not known (too long, or
// holding bytes whose effect is unknown).
struct line_start {
  spot at;
  const char* prompt;
  std::size_t prompt_len;
};
line_start column_now();

// The line editor's echo left the cursor at the start of a fresh row.
void column_line_ended();

// The line editor's echo left the cursor at `at` with unknown text before it.
void column_moved(spot at);

}  // namespace platform
