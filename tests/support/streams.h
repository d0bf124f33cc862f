// SPDX-License-Identifier: MIT
// The standard streams set up over real handles for one scope: handle 0
// reading a given text, handles 1 and 2 on pipes the test reads back (or
// handle 1 on a handle the test gives), the handles put back on the
// process's own at the end. Written once over the target system's half of
// the helpers (os_support.h: os_handle, out_pipe, input_of, close_handle,
// standard_handle).
#pragma once

#include <string>

#include "console/streams.h"
#include "os_support.h"

namespace testing_support {

struct streams {
  out_pipe out, err;
  os_handle in;

  explicit streams(const std::string& input = "") { set_up(input, out.wr); }
  streams(const std::string& input, os_handle out_handle) { set_up(input, out_handle); }
  ~streams() {
    console::cleanup();
    close_handle(in);
    for (int h = 0; h < 3; ++h) platform::bind_handle(h, standard_handle(h));
  }
  streams(const streams&) = delete;
  streams& operator=(const streams&) = delete;

 private:
  void set_up(const std::string& input, os_handle to) {
    in = input_of(input);
    platform::bind_handle(0, in);
    platform::bind_handle(1, to);
    platform::bind_handle(2, err.wr);
    console::setup();
  }
};

}  // namespace testing_support
