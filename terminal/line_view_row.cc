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
  window.next_pic.clear();
  window.next_cell.clear();
  window.next_cell.push_back(0);
  bool ok = true;
  auto end_cell = [&] {
    ok = window.next_cell.push_back(static_cast<int>(window.next_pic.size())) && ok;
  };
  auto blank = [&] {
    ok = window.next_pic.push_back(' ') && ok;
    end_cell();
  };
  // The first character that starts in the window; one cut by its left
  // edge shows as blanks.
  std::size_t lo = 0, hi = text.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (at[mid].col < window.off) lo = mid + 1;
    else hi = mid;
  }
  std::size_t i = lo;
  while (i > 0 && i < text.size() && next(prev(i)) != i) ++i;
  int v = window.off;
  for (std::size_t j; i < text.size() && ok; i = j) {
    j = next(i);
    int from = at[i].col, to = at[j].col;
    if (to - window.off > room) break;
    for (; v < from; ++v) blank();
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      for (; v < to; ++v) blank();
    } else if (is_control(c)) {
      ok = window.next_pic.push_back('^') && ok;
      end_cell();
      ok = window.next_pic.push_back(static_cast<char>(c ^ 0x40)) && ok;
      end_cell();
      ok = window.next_pic.append(text.data() + i + 1, j - i - 1) && ok;  // marks on it
      window.next_cell[window.next_cell.size() - 1] = static_cast<int>(window.next_pic.size());
    } else if (to == from) {
      // Marks with no character before them in the window: nothing to show.
    } else {
      bool stray = is_continuation(c) && !continues(text.data(), i);
      ok = (stray ? window.next_pic.append(kReplacement, sizeof kReplacement - 1)
                  : window.next_pic.append(text.data() + i, j - i)) &&
           ok;
      end_cell();
      if (to - from == 2) end_cell();  // the wide character's second half
    }
    v = to;
  }
  // Blanks to the line's end within the window: the part of a tab (or a
  // character cut by the left edge) that ends it, which no later character
  // brings in, still takes its cells, over which the cursor is moved.
  int end = at[text.size()].col < window.off + room ? at[text.size()].col : window.off + room;
  for (; v < end && ok; ++v) blank();
  if (!ok) {
    // No room for the picture: the row is written in full next time.
    window.next_pic.clear();
    window.next_cell.clear();
    window.next_cell.push_back(0);
    window.unknown = true;
  }
}

void line_view::show_row() {
  int room = g.width - 1 - start.col;
  if (room < 1) room = 1;
  // The window follows the cursor, half a window on when it passes an
  // edge (so that typing on at the end moves it once per half a window),
  // and shows the line from its start whenever it all fits.
  int vc = at[cur].col;
  // At the left edge the window moves back before it would show nothing:
  // with the cursor at the line's end there and text hidden to its left.
  bool blank = vc == window.off && cur == text.size() && window.off > start.col;
  // At the right edge the character under the cursor must show: only at
  // the line's end may the cursor stand past the window's last cell (in
  // the row's last column, never written).
  int under = cur < text.size() ? at[next(cur)].col : vc;
  if (at[text.size()].col - start.col <= room) window.off = start.col;
  else if (vc < window.off || blank) window.off = vc - room / 2;
  else if (under > window.off + room) window.off = vc - (room - room / 2);
  if (window.off < start.col) window.off = start.col;
  bool unknown = window.unknown;
  window.unknown = false;
  render_row(room);
  int n_old = unknown ? room : cells(window.cell), n_new = cells(window.next_cell);
  int d = 0;
  if (!unknown)
    while (d < n_old && d < n_new &&
           same_cell(window.pic, window.cell, window.next_pic, window.next_cell, d))
      ++d;
  // Never into a wide character's second half: it is written whole.
  while (d > 0 && ((d < n_new && cell_len(window.next_cell, d) == 0) ||
                   (!unknown && d < n_old && cell_len(window.cell, d) == 0)))
    --d;
  const char* left = *caps->left ? caps->left : "\b";
  // To cell k of the window: left one column at a time, right over what
  // the new picture has there.
  auto reach = [&](int k) {
    int at_cell = place.col - start.col;
    for (; at_cell > k; --at_cell) emit(left);
    if (at_cell < k) {
      while (at_cell > 0 && cell_len(window.next_cell, at_cell) == 0) {
        emit(left);
        --at_cell;
      }
      add(window.next_pic.data() + window.next_cell[at_cell],
          window.next_cell[k] - window.next_cell[at_cell]);
    }
    place = spot{0, start.col + k, false};
  };
  int last = n_old > n_new ? n_old : n_new;
  if (d < last) {
    reach(d);
    add(window.next_pic.data() + window.next_cell[d],
        window.next_cell[n_new] - window.next_cell[d]);
    if (n_old > n_new) add_spaces(static_cast<std::size_t>(n_old - n_new));
    place = spot{0, start.col + last, false};
  }
  reach(vc - window.off);
  window.pic.swap(window.next_pic);
  window.cell.swap(window.next_cell);
}

void line_view::redraw_row() {
  emit("\r");
  // The prompt again when its end is known and leaves room on its row: its
  // part on that row, the terminal having wrapped the rest above.
  if (prompt) {
    spot p = column_after(spot{}, prompt, prompt_len, g);
    int col = p.col % g.width;
    if (g.width - 1 - col >= 2) {
      int row_start = p.col - col;
      spot s{};
      std::size_t k = 0;
      while (k < prompt_len && s.col < row_start) s = column_after(s, prompt + k++, 1, g);
      add(prompt + k, prompt_len - k);
      start.col = col;
    }
  }
  lay_out_from(0);
  window.off = start.col;
  window.unknown = true;
  place = start;
  shown = 0;
  show_row();
}

}  // namespace terminal
