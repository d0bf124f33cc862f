// SPDX-License-Identifier: MIT
// The console's screen: its state at start and the clear.
#pragma once

#include <windows.h>

namespace platform {

// The screen as the clear sees it: the visible window of the console's
// screen buffer and the text attribute to clear it in.
struct screen_state {
  HANDLE out = nullptr;  // the console's screen itself; null without one
  SMALL_RECT window = {0, 0, 0, 0};
  WORD attribute = 0x07;
};

// The attribute that the clear uses, from the one under the cursor at
// start: its colours, with the bright background (blink) bit cleared.
WORD clear_attribute(WORD under_cursor);

// Records the state of screen buffer `out`: its visible window and the
// attribute under its cursor. Result: false when `out` is no screen buffer.
bool screen_state_of(HANDLE out, screen_state* s);

// Blanks the window of s in its attribute and puts the cursor at the
// window's top-left corner. Nothing without a screen.
void screen_clear(const screen_state& s);

}  // namespace platform
