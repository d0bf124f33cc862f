// SPDX-License-Identifier: MIT
// The console behind the standard handles: its modes for the whole run, the
// screen clear, and the single key.
#pragma once

namespace platform {

// Run once at start, after handles_start. When handle 0 is a console: puts
// it in the program's own input mode for the whole run (typed lines are
// then read, echoed and edited through handle_read of handle 0), and sees
// to it that the console gets its settings back on every way out. Also
// finds how the screen is cleared. Does nothing that cannot be done (no
// console, or one that refuses the change).
void console_start();

// Blanks the whole screen (not its history) in its current colours and puts
// the cursor at the top-left corner. Acts on the console itself, never on
// handle 1, and does nothing when there is no screen to clear (or the run
// is in the background).
void console_clear();

// One key from the console, taken without echo and without Enter.
struct console_key {
  enum kind_t {
    character,     // `byte` is its character's (first) byte; Escape is 27
    no_character,  // a key with no character of its own: arrows, F-keys, Alt
    ended,         // the console yields no more input
    no_console,    // handle 0 is no console of ours: nothing was read
  } kind = no_console;
  unsigned char byte = 0;
};
// Waits for one key. Ctrl-C is an ordinary key here, and keys typed ahead
// are kept. A key's whole sequence (where it has one) is taken in with it.
console_key console_read_key();

}  // namespace platform
