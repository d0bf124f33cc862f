// SPDX-License-Identifier: MIT
#include "platform/posix/editor/cursor.h"

namespace platform {

spot cell_place(spot s) {
  if (s.pending) return spot{s.row + 1, 0, false};
  return s;
}

spot after_cell(spot s, const geometry& g) {
  s = cell_place(s);
  if (s.col < g.width - 1) {
    ++s.col;
  } else if (!g.wraps) {
    // The cursor stays in the last column; the next character overwrites it.
  } else if (g.late_wrap) {
    s.pending = true;
  } else {
    ++s.row;
    s.col = 0;
  }
  return s;
}

spot after_tab(spot s, const geometry& g) {
  if (s.pending) return s;
  int stop = (s.col / 8 + 1) * 8;
  s.col = stop < g.width ? stop : g.width - 1;
  return s;
}

}  // namespace platform
