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

// What the program makes of one of the console's control events (Ctrl-C,
// Ctrl-Break, the window's close, a logoff or a shutdown) that arrives
// during the key wait (key_wait) or at any other time:
// - key: it is the key Ctrl-C, given to the wait as its input record, since
//   the wait takes Ctrl-C as a key (a console on a terminal, wine's, reports
//   it as an event even with processed input off);
// - end: the console's default course, which ends the process, after the
//   console has its mode back.
enum class control_course { end, key };
control_course control_course_of(DWORD event, bool key_wait);

// The control handler that console_input_start installs: follows the course
// above for the event. Result: TRUE when the event became the key, FALSE to
// leave it to the console's default handler.
BOOL WINAPI console_control(DWORD event);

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
