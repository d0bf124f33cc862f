// SPDX-License-Identifier: MIT
// The capabilities of the terminals the layer's tests draw on, given
// without a terminal description: an xterm-like one with every sequence,
// one that has few, and one that has none.
#pragma once

#include <cstring>

#include "terminal/caps.h"
#include "terminal/xterm_caps.h"

namespace testing_support {

// xterm-like: every sequence, the late wrap. The others fill in their
// numbered sequences as it does.
inline terminal::line_caps full_caps() { return terminal::xterm_caps(); }

// A terminal that wraps at once and has no column address or clears: rows
// are reached by cuu1 and cuf, cells blanked with spaces.
inline terminal::line_caps sparse_caps() {
  terminal::line_caps c;
  std::strcpy(c.up, "\033[A");
  std::strcpy(c.right_n, "\033[%dC");
  c.wraps = true;
  c.param = terminal::xterm_param;
  return c;
}

// Nothing at all (TERM unknown): the editor backs up with BS.
inline terminal::line_caps bare_caps() {
  terminal::line_caps c;
  c.param = terminal::xterm_param;
  return c;
}

}  // namespace testing_support
