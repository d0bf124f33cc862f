// SPDX-License-Identifier: MIT
// The line's picture on a terminal that cannot move the cursor up or to a
// column: the line kept within its row and scrolled sideways.
#include "terminal/line_view.h"

#include "terminal/width.h"

namespace terminal {
namespace {

int cells(const buffer<int>& cell) { return static_cast<int>(cell.size()) - 1; }

bool same_cell(const buffer<char>& a, const buffer<int>& ac, const buffer<char>& b,
               const buffer<int>& bc, int k) {
  int n = ac[k + 1] - ac[k];
  if (n != bc[k + 1] - bc[k]) return false;
  for (int i = 0; i < n; ++i)
    if (a[ac[k] + i] != b[bc[k] + i]) return false;
  return true;
}

int cell_len(const buffer<int>& cell, int k) { return cell[k + 1] - cell[k]; }

}  // namespace

void line_view::render_row(int room) {
  new_pic.clear();
  new_cell.clear();
  new_cell.push_back(0);
  bool ok = true;
  auto end_cell = [&] { ok = new_cell.push_back(static_cast<int>(new_pic.size())) && ok; };
  auto blank = [&] {
    ok = new_pic.push_back(' ') && ok;
    end_cell();
  };
  // The first character that starts in the window; one cut by its left
  // edge shows as blanks.
  std::size_t lo = 0, hi = text.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (at[mid].col < row_off) lo = mid + 1;
    else hi = mid;
  }
  std::size_t i = lo;
  while (i > 0 && i < text.size() && next(prev(i)) != i) ++i;
  int v = row_off;
  for (std::size_t j; i < text.size() && ok; i = j) {
    j = next(i);
    int from = at[i].col, to = at[j].col;
    if (to - row_off > room) break;
    for (; v < from; ++v) blank();
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      for (; v < to; ++v) blank();
    } else if (is_control(c)) {
      ok = new_pic.push_back('^') && ok;
      end_cell();
      ok = new_pic.push_back(static_cast<char>(c ^ 0x40)) && ok;
      end_cell();
      ok = new_pic.append(text.data() + i + 1, j - i - 1) && ok;  // marks on it
      new_cell[new_cell.size() - 1] = static_cast<int>(new_pic.size());
    } else if (to == from) {
      // Marks with no character before them in the window: nothing to show.
    } else {
      ok = new_pic.append(text.data() + i, j - i) && ok;
      end_cell();
      if (to - from == 2) end_cell();  // the wide character's second half
    }
    v = to;
  }
  // Blanks to the line's end within the window: the part of a tab (or a
  // character cut by the left edge) that ends it, which no later character
  // brings in, still takes its cells, over which the cursor is moved.
  int end = at[text.size()].col < row_off + room ? at[text.size()].col : row_off + room;
  for (; v < end && ok; ++v) blank();
  if (!ok) {
    // No room for the picture: the row is written in full next time.
    new_pic.clear();
    new_cell.clear();
    new_cell.push_back(0);
    row_unknown = true;
  }
}

void line_view::show_row() {
  int room = g.row_width - 1 - start.col;
  if (room < 1) room = 1;
  // The window follows the cursor, half a window on when it passes an
  // edge (so that typing on at the end moves it once per half a window),
  // and shows the line from its start whenever it all fits.
  int vc = at[cur].col;
  // At the left edge the window moves back before it would show nothing:
  // with the cursor at the line's end there and text hidden to its left.
  bool blank = vc == row_off && cur == text.size() && row_off > start.col;
  if (at[text.size()].col - start.col <= room) row_off = start.col;
  else if (vc < row_off || blank) row_off = vc - room / 2;
  else if (vc > row_off + room) row_off = vc - (room - room / 2);
  if (row_off < start.col) row_off = start.col;
  bool unknown = row_unknown;
  row_unknown = false;
  render_row(room);
  int n_old = unknown ? room : cells(row_cell), n_new = cells(new_cell);
  int d = 0;
  if (!unknown)
    while (d < n_old && d < n_new && same_cell(row_pic, row_cell, new_pic, new_cell, d)) ++d;
  // Never into a wide character's second half: it is written whole.
  while (d > 0 && ((d < n_new && cell_len(new_cell, d) == 0) ||
                   (!unknown && d < n_old && cell_len(row_cell, d) == 0)))
    --d;
  const char* left = *caps->left ? caps->left : "\b";
  // To cell k of the window: left one column at a time, right over what
  // the new picture has there.
  auto reach = [&](int k) {
    int at_cell = place.col - start.col;
    for (; at_cell > k; --at_cell) emit(left);
    if (at_cell < k) {
      while (at_cell > 0 && cell_len(new_cell, at_cell) == 0) {
        emit(left);
        --at_cell;
      }
      add(new_pic.data() + new_cell[at_cell], new_cell[k] - new_cell[at_cell]);
    }
    place = spot{0, start.col + k, false};
  };
  int last = n_old > n_new ? n_old : n_new;
  if (d < last) {
    reach(d);
    add(new_pic.data() + new_cell[d], new_cell[n_new] - new_cell[d]);
    if (n_old > n_new) add_spaces(static_cast<std::size_t>(n_old - n_new));
    place = spot{0, start.col + last, false};
  }
  reach(vc - row_off);
  row_pic.swap(new_pic);
  row_cell.swap(new_cell);
}

void line_view::redraw_row() {
  emit("\r");
  // The prompt again when its end is known and leaves room on its row: its
  // part on that row, the terminal having wrapped the rest above.
  if (prompt) {
    spot p = column_after(spot{}, prompt, prompt_len, g);
    int col = p.col % g.row_width;
    if (g.row_width - 1 - col >= 2) {
      int row_start = p.col - col;
      spot s{};
      std::size_t k = 0;
      while (k < prompt_len && s.col < row_start) s = column_after(s, prompt + k++, 1, g);
      add(prompt + k, prompt_len - k);
      start.col = col;
    }
  }
  lay_out_from(0);
  row_off = start.col;
  row_unknown = true;
  place = start;
  shown = 0;
  show_row();
}

}  // namespace terminal
