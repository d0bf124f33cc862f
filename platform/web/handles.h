// SPDX-License-Identifier: MIT
// The wasm side of the standard handles: each handle over one of the
// host's descriptors. The page's terminal joins in through the console's
// route (platform/console_route.h): handle 0's reads while it is the
// terminal go there, and so does every byte written on handles 1 and 2
// while they are the terminal, instead of to the host's descriptor.
#pragma once

namespace platform {

// Points handle h (0, 1 or 2) at the host's descriptor fd. The program
// itself never calls this (handle h starts on descriptor h); the tests
// point a handle at a real file, pipe or device with it.
void bind_handle(int h, int fd);
int handle_fd(int h);

// Nonzero when handle h is the page's terminal.
int is_terminal(int h);

}  // namespace platform
