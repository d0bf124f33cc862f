// SPDX-License-Identifier: MIT
// The process's standard handles as the rest of the program sees them.
//
// Everything above this directory speaks of handles 0, 1 and 2; this layer
// maps each onto a file descriptor. The map is the one seam through which
// tests point a handle at a real pipe, file, /dev/full or pseudo-terminal
// without disturbing the test runner's own descriptors.
#pragma once

#include <cstddef>

namespace platform {

// Points handle h (0, 1 or 2) at descriptor fd. The program itself never
// calls this; handle h starts on descriptor h.
void bind_handle(int h, int fd);

// The descriptor behind handle h.
int handle_fd(int h);

// Run once at start, before anything opens a descriptor: a standard
// descriptor that is closed is occupied by a placeholder, so that nothing
// the program opens later (the terminal, terminfo's files) can take its
// number; the handle is still treated as closed. A write to a pipe whose
// reader has gone is made a refused write instead of a fatal signal.
void start_handles();

// Reads up to n bytes from handle h into buf. Result: the count read, 0 at
// end of input, -1 on failure. A read interrupted by a signal is retried,
// since the interruption says nothing about the input. Handle 0 on a
// terminal in line mode delivers one edited line per read, ending in CR LF
// (platform/line_editor.h).
long read(int h, void* buf, std::size_t n);

// Writes n bytes of buf on handle h, looping over partial writes and
// interruptions until all are taken. Result: the count taken; a count below
// n means the handle refused the rest, and *err (when given) then holds the
// reason as an errno value.
std::size_t write(int h, const void* buf, std::size_t n, int* err = nullptr);

// The device test: nonzero when handle h is a character device (a terminal,
// /dev/null), zero for a regular file, a pipe, or a closed handle.
int isatty(int h);

// Nonzero when handle h is a terminal (termios answers for it).
int is_terminal(int h);

}  // namespace platform
