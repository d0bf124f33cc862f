// SPDX-License-Identifier: MIT
// The screen of the controlling terminal, reached apart from the standard
// handles so that clearing it never puts escape bytes into redirected output.
#pragma once

namespace platform {

// Run once at start: opens the controlling terminal and looks up how this
// kind of terminal clears its screen, moves the cursor one column left and
// clears to the end of the line. With no controlling terminal, TERM unset
// or unknown, or no clear capability, the screen is left alone later.
void screen_start();

// What the line editor redraws with: the sequences for one column left and
// for clearing from the cursor to the end of the line, without padding
// markers. Empty when the terminal has none (or is unknown).
struct line_caps {
  char left[32];
  char clear_eol[32];
};
const line_caps& screen_line_caps();

// Blanks the whole screen (not its scrollback) in the terminal's current
// colours and puts the cursor at the top-left corner. Does nothing when
// screen_start found no way to do it, or when the process is not in the
// terminal's foreground process group (a background run leaves the user's
// screen alone).
void screen_clear();

}  // namespace platform
