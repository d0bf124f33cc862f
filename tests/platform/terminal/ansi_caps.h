// SPDX-License-Identifier: MIT
// The capabilities of the terminals the layer's tests draw on, given
// without a terminal description: an xterm-like one with every sequence,
// one that has few, and one that has none.
#pragma once

#include <cstdio>
#include <cstring>

#include "platform/terminal/caps.h"

namespace testing_support {

// Numbered sequences filled in without a terminal description: "%d" takes
// n, "%i" n + 1 (a column address counts from 1).
inline const char* ansi_param(const char* cap, int n) {
  static char out[32];
  const char* end = std::strchr(cap, '%');
  int v = end[1] == 'i' ? n + 1 : n;
  std::snprintf(out, sizeof out, "%.*s%d%s", static_cast<int>(end - cap), cap, v, end + 2);
  return out;
}

// xterm-like: every sequence, the late wrap.
inline platform::line_caps full_caps() {
  platform::line_caps c;
  std::strcpy(c.left, "\b");
  std::strcpy(c.clear_eol, "\033[K");
  std::strcpy(c.clear_eos, "\033[J");
  std::strcpy(c.up, "\033[A");
  std::strcpy(c.up_n, "\033[%dA");
  std::strcpy(c.down_n, "\033[%dB");
  std::strcpy(c.right_n, "\033[%dC");
  std::strcpy(c.column, "\033[%iG");
  c.wraps = c.late_wrap = true;
  c.param = ansi_param;
  return c;
}

// A terminal that wraps at once and has no column address or clears: rows
// are reached by cuu1 and cuf, cells blanked with spaces.
inline platform::line_caps sparse_caps() {
  platform::line_caps c;
  std::strcpy(c.up, "\033[A");
  std::strcpy(c.right_n, "\033[%dC");
  c.wraps = true;
  c.param = ansi_param;
  return c;
}

// Nothing at all (TERM unknown): the editor backs up with BS.
inline platform::line_caps bare_caps() {
  platform::line_caps c;
  c.param = ansi_param;
  return c;
}

}  // namespace testing_support
