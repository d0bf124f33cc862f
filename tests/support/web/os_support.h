// SPDX-License-Identifier: MIT
// The stream tests' helpers for the wasm build run under node, over node's
// own descriptors: output handles on temporary files read back from where
// the last look stopped, input held in a temporary file, the null and full
// devices, and child runs of the test program itself (os_support.js).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"
#include "platform/web/handles.h"
#include "tests/support/shared/child_run_number.h"

extern "C" {
int support_temp_file(const char* text, std::size_t n, int for_reading);
int support_pread(int fd, char* buf, std::size_t n, double pos);
int support_open_device(const char* name);
void support_close(int fd);
void support_told(char* buf, std::size_t n);
int support_rerun(const char* filter, const char* told, int fd);
}

namespace testing_support {

// What the helpers pass a handle as: one of the host's descriptors.
using os_handle = int;

// A file standing in for a pipe: the handle writes at its end, and drain
// reads what has come since the last drain.
struct out_pipe {
  int wr = -1;
  double seen = 0;
  out_pipe() : wr(support_temp_file("", 0, 0)) {}
  ~out_pipe() {
    if (wr >= 0) support_close(wr);
  }
  out_pipe(const out_pipe&) = delete;
  out_pipe& operator=(const out_pipe&) = delete;
  // Everything that has reached the file so far.
  std::string drain() {
    std::string s;
    char b[4096];
    for (int r; (r = support_pread(wr, b, sizeof b, seen)) > 0; seen += r) s.append(b, static_cast<std::size_t>(r));
    return s;
  }
};

// A file already holding text, open for reading from its start: handle 0
// reads text, then end of input.
inline int input_of(const std::string& text) { return support_temp_file(text.data(), text.size(), 1); }

inline int null_output() { return support_open_device("/dev/null"); }
inline void close_handle(int fd) { support_close(fd); }
inline int handle_now(int h) { return platform::handle_fd(h); }
inline int standard_handle(int h) { return h; }

// What a child run left on one handle, and how it ended.
struct child_run {
  std::string bytes;
  int status;
};

// Runs body in a child with handle h on a file, and handle 0 on the null
// device unless h is 0; the child ends with status 99 if body returns. A
// wasm program cannot fork: the child is this test program once more, as
// on Windows, its file given as its descriptor 3.
template <class F>
child_run in_child(int h, F body) {
  constexpr int kChildFile = 3;
  std::string name;
  int mine = child_run_number(&name);
  char told[64];
  support_told(told, sizeof told);
  if (*told) {
    if (std::stoi(told) != mine) return {"", -1};
    if (h != 0) platform::bind_handle(0, support_open_device("/dev/null"));
    platform::bind_handle(h, kChildFile);
    body();
    platform::_exit(99);
  }
  out_pipe file;
  int status = support_rerun(name.c_str(), std::to_string(mine).c_str(), file.wr);
  return {file.drain(), status};
}

}  // namespace testing_support
