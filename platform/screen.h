// SPDX-License-Identifier: MIT
// The screen of the controlling terminal, reached apart from the standard
// handles so that clearing it never puts escape bytes into redirected output.
#pragma once

namespace platform {

// Run once at start: opens the controlling terminal and looks up how this
// kind of terminal clears its screen. With no controlling terminal, TERM
// unset or unknown, or no clear capability, the screen is left alone later.
void screen_start();

// Blanks the whole screen (not its scrollback) in the terminal's current
// colours and puts the cursor at the top-left corner. Does nothing when
// screen_start found no way to do it.
void screen_clear();

}  // namespace platform
