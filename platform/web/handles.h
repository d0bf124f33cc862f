// SPDX-License-Identifier: MIT
// The wasm side of the standard handles: each handle over one of the
// host's descriptors, and the routes through which the page's terminal
// joins in without the handles knowing it.
#pragma once

#include <cstddef>

namespace platform {

// Points handle h (0, 1 or 2) at the host's descriptor fd. The program
// itself never calls this (handle h starts on descriptor h); the tests
// point a handle at a real file, pipe or device with it.
void bind_handle(int h, int fd);
int handle_fd(int h);

// Nonzero when handle h is the page's terminal.
int is_terminal(int h);

// From now on a read of handle 0 while it is the terminal goes to `read`
// (the terminal layer's edited line), and every byte written on handles 1
// and 2 while they are the terminal goes to `show` instead of the host's
// descriptor; null turns either off.
using input_reader = long (*)(void* buf, std::size_t n);
using output_shower = void (*)(const void* buf, std::size_t n);
void handles_route_terminal(input_reader read, output_shower show);

}  // namespace platform
