// SPDX-License-Identifier: MIT
// The process's standard handles 0, 1 and 2 as the rest of the program sees
// them: reads, writes, and the device test.
#pragma once

#include <cstddef>

namespace platform {

// Why a handle refused bytes: its reader has gone (a pipe whose other end
// was closed, as "| head" does), or any other failure. `code` is the
// system's own number for it, only for refusal_text.
struct refusal {
  enum kind_t { none, reader_gone, other } kind = none;
  int code = 0;
};

// The system's own text for a refusal (e.g. "No space left on device").
const char* refusal_text(const refusal& r);

// Run once at start, before anything opens a file: a standard handle that
// is closed is held by a placeholder, so that nothing the program opens
// later can take its place; the handle is still treated as closed. A write
// to a reader that has gone is made a refused write instead of ending the
// process.
void handles_start();

// Reads up to n bytes from handle h into buf. Result: the count read, 0 at
// end of input, -1 on failure. A read cut short by a signal is retried, since
// the interruption says nothing about the input. Handle 0 on a console
// delivers one typed line per read, echoed and edited, ending in CR LF.
long handle_read(int h, void* buf, std::size_t n);

// Writes n bytes of buf on handle h, over partial writes and interruptions
// until all are taken. Result: the count taken; a count below n means the
// handle refused the rest, and *why (when given) then says why.
std::size_t handle_write(int h, const void* buf, std::size_t n, refusal* why = nullptr);

// The device test: nonzero when handle h is a character device (a terminal,
// the null device), zero for a regular file, a pipe, or a closed handle.
int isatty(int h);

}  // namespace platform
