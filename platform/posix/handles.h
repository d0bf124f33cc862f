// SPDX-License-Identifier: MIT
// The Linux side of the standard handles: each handle over a file
// descriptor. The terminal's line editor and column tracking join in
// through the console's route (platform/console_route.h).
#pragma once

namespace platform {

// Points handle h (0, 1 or 2) at descriptor fd. The program itself never
// calls this (handle h starts on descriptor h); tests point a handle at a
// real pipe, file, /dev/full or pseudo-terminal with it, without disturbing
// the test runner's own descriptors.
void bind_handle(int h, int fd);
int handle_fd(int h);

// Nonzero when handle h is a terminal (termios answers for it).
int is_terminal(int h);

}  // namespace platform
