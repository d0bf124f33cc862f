// SPDX-License-Identifier: MIT
// The screen of the controlling terminal, reached apart from the standard
// handles so that clearing it never puts escape bytes into redirected output.
#pragma once

namespace platform {

// Run once at start: opens the controlling terminal and looks up how this
// kind of terminal clears its screen, and what the line editor draws with
// (cursor moves, clears, how it wraps at the right edge). With no controlling terminal, TERM unset
// or unknown, or no clear capability, the screen is left alone later.
void screen_start();

// What the line editor redraws with, without padding markers; a sequence
// the terminal lacks (or an unknown terminal) is empty. up_n, down_n,
// right_n and column take one number (see screen_param).
struct line_caps {
  char left[32];       // cub1: one column left
  char clear_eol[32];  // el: clear to the end of the line
  char clear_eos[32];  // ed: clear to the end of the screen
  char up[32];         // cuu1: one row up, same column
  char up_n[32];       // cuu: n rows up
  char down_n[32];     // cud: n rows down, same column
  char right_n[32];    // cuf: n columns right
  char column[32];     // hpa: to column n of this row
  bool wraps;          // am: writing in the last column wraps to the next row
  bool late_wrap;      // xenl: ... only once the next character comes
  int cols;            // the width terminfo gives, 0 when none
};
const line_caps& screen_line_caps();

// The sequence cap (one of the numbered ones above) with n filled in;
// empty when cap is.
const char* screen_param(const char* cap, int n);

// Blanks the whole screen (not its scrollback) in the terminal's current
// colours and puts the cursor at the top-left corner. Does nothing when
// screen_start found no way to do it, or when the process is not in the
// terminal's foreground process group (a background run leaves the user's
// screen alone).
void screen_clear();

}  // namespace platform
