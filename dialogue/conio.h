// SPDX-License-Identifier: MIT
// The two console operations of the dialogue.
#pragma once

namespace dialogue {

// Blanks the whole screen in its current colours and puts the cursor at the
// top-left corner. Acts on the screen itself, never through cout.
void clrscr();

// Waits for one key and returns its code (0 to 255), with no echo and no
// Enter needed. Ctrl-C is an ordinary key (3). A key with no character of
// its own (a function key, an arrow, Alt with a key) gives 0. Reads beneath
// cin's buffer. When standard input is no terminal, the next byte of it is
// the key, and 26 (Ctrl-Z) is returned at end of input.
int getch();

}  // namespace dialogue
