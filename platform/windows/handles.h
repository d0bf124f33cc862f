// SPDX-License-Identifier: MIT
// The Windows side of the standard handles: each handle over a system
// HANDLE, with the hook through which tests point one elsewhere.
#pragma once

#include <windows.h>

namespace platform {

// Points handle h (0, 1 or 2) at the system handle `to`. The program itself
// never calls this (handle h starts on the process's standard handle); tests
// point a handle at a pipe, a file or the NUL device with it, without
// disturbing the test runner's own standard handles. A null or invalid
// handle stands for a closed one.
void bind_handle(int h, HANDLE to);
HANDLE handle_of(int h);

// Nonzero when handle h is a console input or screen buffer (the console
// answers GetConsoleMode for it), not merely a character device.
int is_console(int h);

}  // namespace platform
