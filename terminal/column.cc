// SPDX-License-Identifier: MIT
// The column model, fed by the program's writes and the editor's echo.
#include "terminal/column.h"

namespace terminal {
namespace {

// Moves the screen row on by n rows; at the bottom row the screen scrolls.
void rows_down(column_model& m, int n, const geometry& g) {
  if (m.screen_row < 0) return;
  m.screen_row += n;
  if (g.height > 0 && m.screen_row > g.height - 1) m.screen_row = g.height - 1;
}

void at_line_start(column_model& m) {
  m.prompt_len = 0;
  m.prompt_known = true;
}

}  // namespace

void column_count(column_model& m, const char* s, std::size_t n, geometry g) {
  if (n == 0) return;
  // Counted as a terminal that waits for the next character before it
  // wraps: one said to wrap at once may in truth wait, and the line editor
  // then knows that the prompt filled its row.
  g.late_wrap = true;
  m.cursor = column_after(m.cursor, s, n, g);
  rows_down(m, m.cursor.row, g);
  m.cursor.row = 0;
  // The prompt is what follows the last line start.
  std::size_t from = n;
  while (from > 0 && s[from - 1] != '\r' && s[from - 1] != '\n') --from;
  if (from > 0) at_line_start(m);
  for (std::size_t i = from; i < n && m.prompt_known; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (is_control(c) || m.prompt_len == sizeof m.prompt) m.prompt_known = false;
    else m.prompt[m.prompt_len++] = s[i];
  }
}

void column_cleared(column_model& m) {
  m.cursor = spot{};
  m.screen_row = 0;
  at_line_start(m);
}

line_start column_now(const column_model& m) {
  return line_start{m.cursor, m.prompt_known ? m.prompt : nullptr, m.prompt_len, m.screen_row};
}

void column_line_ended(column_model& m, int row) {
  m.cursor = spot{};
  m.screen_row = row;
  at_line_start(m);
}

void column_moved(column_model& m, spot at, int row) {
  m.cursor = spot{0, at.col, at.pending};
  m.screen_row = row;
  m.prompt_known = false;
}

}  // namespace terminal
