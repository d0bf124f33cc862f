// SPDX-License-Identifier: MIT
// The console's input buffer: its modes for the whole run and on every way
// out, the typed line, and the single key.
#pragma once

#include <windows.h>

#include <cstddef>

#include "platform/console.h"

namespace platform {

// Records the input mode of console input `in` and puts it in line mode
// (the console's own line input, echo and processed input: its editing and
// history, Ctrl-C and Ctrl-Break ending the process as the console's
// default does). Installs what gives the recorded mode back on every way
// out: the console's close, break and Ctrl-C events and an unhandled
// fault. Result: false when `in` is no console input.
bool console_input_start(HANDLE in);

// Gives the console input the mode it had at start; nothing when it was
// never changed. Safe from any thread, at any time.
void console_input_restore();

// Reads one typed line of at most n bytes (in the console's input code
// page, ending in CR LF, a line of Ctrl-Z as the byte 0x1A). A read broken
// by Ctrl-C or Ctrl-Break gives nothing: the process is then ending, and
// the read waits again rather than report an end of input that never was.
// Result: the count read, or -1 on failure.
long console_read_line(HANDLE in, void* buf, DWORD n);

// Waits for one key with line input, echo and processed input off, so that
// Ctrl-C is the key 3; the line mode is back in force on return.
console_key console_input_key();

}  // namespace platform
