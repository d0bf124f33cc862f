// SPDX-License-Identifier: MIT
// The terminal behind standard input: the program's own input modes for the
// whole dialogue, job control around them, and getting the user's settings
// back on every way out.
#pragma once

#include <termios.h>

namespace platform {

// Run once at start with handle 0's descriptor: saves the terminal's
// settings and works out the program's modes from them. Result: false, and
// nothing kept, when fd is no terminal.
bool tty_save(int fd);

// Then, once the handlers that give the settings back are in place (see
// signals.h): puts the terminal in line mode. A run in the background is
// stopped by the terminal until it is brought to the foreground, since the
// change is made with SIGTTOU in its default effect. Result: false when the
// terminal refuses the change; it then stays as found and is read as it is.
bool tty_enter();

// Line mode, in force for the whole dialogue: no canonical input, no kernel
// echo (the line editor echoes each key as it takes it in, so typeahead
// appears in order), CR and LF delivered as typed, the suspend character
// off (Ctrl-Z is the byte 0x1A); Ctrl-C and Ctrl-\ still raise their
// signals. True when handle 0 is a terminal in line mode.
bool tty_in_line_mode();

// The descriptor of handle 0's terminal, or -1 when it is in no mode of ours.
int tty_fd();

// Where the line editor's echo goes: handle 0's terminal itself (never
// handle 1, which may be a file). -1 when there is none.
int tty_echo_fd();

// The settings of line mode (for the editor's choice of line end and its
// editing characters).
const struct termios& tty_line_settings();

// Gives the terminal the settings saved at start, if they were changed and
// the process is in the terminal's foreground process group (a restore from
// the background would overwrite the settings of the job that now owns the
// terminal). SIGTTOU is blocked meanwhile. Async-signal-safe.
void tty_restore();

// The terminal's interrupt (sig SIGINT) or quit (SIGQUIT) key raised sig
// while in line mode, whose echo is the program's: shows the key where the
// cursor stands as the terminal's own echo would have, when its settings at
// start echo and show control characters as ^ and a letter (echoctl), and
// nothing otherwise. Async-signal-safe.
void tty_echo_signal_key(int sig);

// Puts the program's current mode (line mode, or single-key mode during the
// key wait) back after a stop, when in the foreground. Async-signal-safe.
void tty_resume();

// Stops the process as the terminal stops a background reader (SIGTTIN),
// until it is brought to the foreground; returns at once when the stop does
// not apply (the signal ignored, or no shell left to continue it).
void tty_wait_for_foreground();

// Switches handle 0's terminal into single-key mode: line mode without the
// signal keys and flow control. Keys typed ahead are kept. Result: false
// when handle 0 is no terminal of ours.
bool tty_key_mode_begin();

// Goes back to line mode after the key wait.
void tty_key_mode_end();

// True when this process is in the foreground process group of the
// terminal open on fd, or when that terminal is not its controlling
// terminal (job control then plays no part). Async-signal-safe.
bool tty_in_foreground(int fd);

}  // namespace platform
