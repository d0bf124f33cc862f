// SPDX-License-Identifier: MIT
// xterm's sequences, for a terminal without a description to look up.
#include "terminal/xterm_caps.h"

#include <cstring>

namespace terminal {

// Keeps one table of xterm sequences, which carries xterm_param as the expander for its numbered
// entries, and takes a window's wrapping and fallback width from that same table. A sequence
// without a marker comes back as the caller's own pointer, with the static buffer untouched.
const char* xterm_param(const char* cap, int n) {
  static char out[32];
  const char* mark = std::strchr(cap, '%');
  if (!mark) return cap;
  // With n = 4, "\x1b[%iG" becomes "\x1b[5G", while "\x1b[%dA" becomes "\x1b[4A".
  unsigned v = static_cast<unsigned>(mark[1] == 'i' ? n + 1 : n);
  char digits[12];
  int len = 0;
  // Testing after the step gives zero its one digit; digits are stored lowest first, so the copy
  // below runs backwards.
  do {
    digits[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  std::size_t head = static_cast<std::size_t>(mark - cap);
  char* p = out;
  std::memcpy(p, cap, head);
  p += head;
  while (len) *p++ = digits[--len];
  // Skips the two-character marker and copies the tail with its terminating NUL.
  std::strcpy(p, mark + 2);
  return out;
}

namespace {

line_caps make_caps() {
  line_caps c;
  std::strcpy(c.left, "\b");
  std::strcpy(c.clear_eol, "\x1b[K");
  std::strcpy(c.clear_eos, "\x1b[J");
  std::strcpy(c.up, "\x1b[A");
  std::strcpy(c.up_n, "\x1b[%dA");
  std::strcpy(c.down_n, "\x1b[%dB");
  std::strcpy(c.right_n, "\x1b[%dC");
  std::strcpy(c.column, "\x1b[%iG");
  c.wraps = true;
  c.late_wrap = true;
  c.cols = 80;
  c.param = xterm_param;
  return c;
}

}  // namespace

const line_caps& xterm_caps() {
  static const line_caps caps = make_caps();
  return caps;
}

geometry xterm_geometry(int cols, int rows) {
  geometry g;
  // A width of zero or less falls back to the table's 80 columns, whereas such a height becomes 0.
  g.width = cols > 0 ? cols : xterm_caps().cols;
  g.wraps = xterm_caps().wraps;
  g.late_wrap = xterm_caps().late_wrap;
  g.lf_returns = false;
  g.mode = layout::across_rows;
  g.height = rows > 0 ? rows : 0;
  return g;
}

}  // namespace terminal
