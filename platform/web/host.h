// SPDX-License-Identifier: MIT
// The small host that runs the wasm program: a browser page (where handles
// 0, 1 and 2 are its terminal) or node (where they are the process's own
// files and pipes). These calls are the only ones that leave the program;
// their other side is host_imports.js, over the host object that
// node_host.js or the page's page.js hands the program.
#pragma once

#include <cstddef>

namespace platform {

// What a descriptor is, as the host sees it (the values of
// average_host_kind). Under node a descriptor is the process's own; in the
// page 0, 1 and 2 are its terminal.
enum host_handle : int {
  host_closed = 0,    // nothing behind it
  host_file = 1,      // a regular file, a pipe, a socket
  host_device = 2,    // a character device that is no terminal of ours (/dev/null, a tty under node)
  host_terminal = 3,  // the page's terminal
};

// The bits of average_host_take_events.
enum host_event : unsigned { host_resized = 1 };

// What the program is doing, or how its run ends, as told to the host
// (average_host_state), so that a page can say it in words: the exit status
// alone does not tell the key Ctrl-C (3) from the fault course (3).
// host_took_key's detail is the key's byte, or -1 for a key with no
// character.
enum host_state : int {
  host_awaits_line = 1,  // a typed line (a number) is awaited
  host_awaits_key = 2,   // the final key is awaited
  host_took_key = 3,     // the final key is taken
  host_fault = 4,        // the fault course has begun
};

extern "C" {

// Hands the host one value its side of these calls uses (a host_handle,
// host_event or host_state, or one of terminal_port's deadlines and
// results), under its name: the program is their one source. Every value
// is handed over before the host is asked anything.
void average_host_value(const char* name, long value);

int average_host_kind(int fd);

// Up to n bytes from descriptor fd (not the page's terminal), waiting for the
// first. Result: the count, 0 at end of input, -1 on failure.
long average_host_read(int fd, void* buf, std::size_t n);

// Bytes to descriptor fd (not the page's terminal), all of them unless it
// refuses. Result: the count taken; on a refusal *err holds the errno value.
std::size_t average_host_write(int fd, const void* buf, std::size_t n, int* err);

// Ends the run with the status (its low 8 bits); never returns. In the page
// the status is shown and the program's instance stops for good.
[[noreturn]] void average_host_exit(int status);

// Under node: bytes that clear a screen, written to the controlling
// terminal when there is one and its type is known. In the page: nothing.
void average_host_clear_device(const char* seq, std::size_t n);

// The page's terminal, with the meanings of terminal_port
// (terminal/port.h): the clock, what has arrived, the events
// marked (host_event bits, taken), bytes shown, and the window's size.
long average_host_now();
long average_host_arrived(unsigned char* buf, std::size_t n, long deadline, int wake);
unsigned average_host_take_events();
void average_host_show(const void* buf, std::size_t n);
void average_host_size(int* cols, int* rows);

// What the program is doing now (a host_state), with its detail.
void average_host_state(int state, int detail);

}  // extern "C"

// Hands the host every value that average_host_value lists, each under its
// name. Once per run, before the host is first asked anything.
void host_hand_values();

}  // namespace platform
