// SPDX-License-Identifier: MIT
// What each one-byte key does to the line being edited: the editor's fixed
// controls and the terminal's own editing characters in one table, built
// in order of precedence, so that which of two claims on a byte wins is
// written down rather than left to the order of tests in the code.
#pragma once

#include "terminal/port.h"

namespace terminal {

enum class key_action : unsigned char {
  insert,        // enters the line (a control byte shows as ^ and a letter)
  literal_next,  // the next key enters the line as it is
  interrupt,     // the console's interrupt: the line is given up
  enter,         // the line is handed over
  erase_back,    // the character before the cursor goes
  home,          // the cursor to the line's start
  end,           // the cursor to the line's end
  kill_before,   // the text before the cursor goes
  word_erase,    // the word before the cursor goes
  kill_after,    // the text from the cursor on goes
  redraw,        // the prompt and the line drawn again
  end_of_file,   // deletes the character at the cursor, or ends the input (editor.h)
};

// The action of every one-byte key on a terminal with the editing
// characters ch. Where one byte is claimed twice (stty erase ^U, say), the
// claim first in this order wins: the terminal's lnext, its interrupt,
// Enter (CR, LF), erase (DEL, ^H, the erase character), ^A, ^E, kill (^U,
// the kill character), word erase (^W, the werase character), ^K, ^L,
// end of file (^D, the eof character). A setting that is off claims none.
struct key_map {
  key_action of[256];
};
key_map key_map_for(const edit_chars& ch);

}  // namespace terminal
