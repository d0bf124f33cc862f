// SPDX-License-Identifier: MIT
// What a terminal can do for the line editor's drawing: the sequences it
// moves and clears with, and how it wraps at the right edge.
#pragma once

namespace terminal {

// The sequences without padding markers; one the terminal lacks is empty.
// up_n, down_n, right_n and column take one number, filled in by `param`.
struct line_caps {
  char left[32] = {};       // cub1: one column left
  char clear_eol[32] = {};  // el: clear to the end of the line
  char clear_eos[32] = {};  // ed: clear to the end of the screen
  char up[32] = {};         // cuu1: one row up, same column
  char up_n[32] = {};       // cuu: n rows up
  char down_n[32] = {};     // cud: n rows down, same column
  char right_n[32] = {};    // cuf: n columns right
  char column[32] = {};     // hpa: to column n of this row
  bool wraps = false;       // am: writing in the last column wraps to the next row
  bool late_wrap = false;   // xenl: ... only once the next character comes
  int cols = 0;             // the width the terminal's description gives, 0 when none
  // The numbered sequence cap with n filled in; empty when cap is.
  const char* (*param)(const char* cap, int n) = nullptr;

  // Whether rows can be reached at all: a way up, and a way to a column.
  bool moves() const { return (*up || *up_n) && (*column || *right_n); }
};

}  // namespace terminal
