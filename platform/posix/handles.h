// SPDX-License-Identifier: MIT
// The Linux side of the standard handles: each handle over a file
// descriptor, and the routes through which the terminal's line editor and
// column tracking join in without the handles knowing them.
#pragma once

#include <cstddef>

namespace platform {

// Points handle h (0, 1 or 2) at descriptor fd. The program itself never
// calls this (handle h starts on descriptor h); tests point a handle at a
// real pipe, file, /dev/full or pseudo-terminal with it, without disturbing
// the test runner's own descriptors.
void bind_handle(int h, int fd);
int handle_fd(int h);

// Nonzero when handle h is a terminal (termios answers for it).
int is_terminal(int h);

// From now on a read of handle 0 whose descriptor `takes` accepts goes to
// `read` instead of the descriptor (the line editor); null for neither
// turns it off.
using input_test = bool (*)(int fd);
using input_reader = long (*)(void* buf, std::size_t n);
void handles_route_input(input_test takes, input_reader read);

// From now on `watch` sees every byte written on handles 1 and 2, with the
// descriptor it went to (the terminal's column tracking); null turns it off.
using output_watch = void (*)(int fd, const void* buf, std::size_t n);
void handles_watch_output(output_watch watch);

}  // namespace platform
