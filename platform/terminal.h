// SPDX-License-Identifier: MIT
// The terminal behind standard input: its settings for the whole run, the
// single-key mode, and getting them back on every way out.
#pragma once

namespace platform {

// Run once at start. When handle 0 is a terminal: saves its settings, then
// switches off the suspend character on a copy, so that a typed Ctrl-Z
// reaches the input as the byte 0x1A, and installs handlers that give the
// saved settings back on SIGINT, SIGTERM, SIGHUP and SIGQUIT before the
// signal takes its default effect. A signal ignored at start stays ignored.
// Does nothing when handle 0 is no terminal.
void terminal_start();

// Gives the terminal the settings saved at start, if any were changed.
// Async-signal-safe; SIGTTOU is blocked meanwhile so that a run in the
// background still gets its terminal back.
void terminal_restore();

// Switches handle 0's terminal into single-key mode: no line editing, no
// echo, no signal keys, no flow control, no CR-to-NL mapping; keys typed
// ahead are kept. Result: false when handle 0 is no terminal.
bool key_mode_begin();

// Gives back the settings that were in force before key_mode_begin.
void key_mode_end();

}  // namespace platform
