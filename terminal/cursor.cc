// SPDX-License-Identifier: MIT
// The cursor model: cells, tabs and the right edge.
#include "terminal/cursor.h"

#include "terminal/width.h"

namespace terminal {

spot cell_place(spot s) {
  if (s.pending) return spot{s.row + 1, 0, false};
  return s;
}

spot after_cell(spot s, const geometry& g) {
  s = cell_place(s);
  if (s.col < g.wrap_width() - 1) {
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

spot after_cells(spot s, int n, const geometry& g) {
  if (n <= 0) return s;
  if (n == 1) return after_cell(s, g);
  s = cell_place(s);
  int w = g.wrap_width();
  if (g.wraps && s.col == w - 1 && w > 1) s = spot{s.row + 1, 0, false};
  return after_cell(after_cell(s, g), g);
}

spot after_tab(spot s, const geometry& g) {
  if (s.pending) return s;
  int stop = (s.col / 8 + 1) * 8;
  int w = g.wrap_width();
  s.col = stop < w ? stop : w - 1;
  return s;
}

spot column_after(spot at, const char* s, std::size_t n, const geometry& g) {
  int w = g.wrap_width();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F && !at.pending && at.col < w - 1) {
      ++at.col;  // the common case of after_cell: a printable byte with room on the row
    } else if (c == '\r') {
      at = spot{at.row, 0, false};
    } else if (c == '\n') {
      at = spot{at.row + 1, g.lf_returns ? 0 : at.col, false};
    } else if (c == '\t') {
      at = after_tab(at, g);
    } else if (c == '\b') {
      if (at.pending) at.pending = false;
      else if (at.col > 0) --at.col;
    } else if (!is_control(c)) {
      at = after_cells(at, cells_in(s, i, n), g);
    }
  }
  return at;
}

}  // namespace terminal
