// SPDX-License-Identifier: MIT
// The line being edited and the bytes that keep its picture in step.
#include "terminal/line_view.h"

#include "terminal/width.h"

namespace terminal {
namespace {

// The cursor after byte i of t is drawn at s: a tab to its stop, a control
// byte over two cells (^Z), a character over its cells (width.h), a byte
// that continues it nowhere.
spot step(spot s, const buffer<char>& t, std::size_t i, const geometry& g) {
  unsigned char c = static_cast<unsigned char>(t[i]);
  if (c == '\t') return after_tab(s, g);
  if (is_control(c)) return after_cell(after_cell(s, g), g);
  return after_cells(s, cells_in(t.data(), i, t.size()), g);
}

// Adds the sequence for n rows up to v's out. The numbered one first: it
// stops at the top row, where some terminals' single step (a reverse index)
// would scroll the screen down instead, should the line's first rows have
// scrolled away.
void up(line_view& v, const line_caps& c, int n) {
  if (n <= 0) return;
  if (*c.up_n) return v.emit(c.param(c.up_n, n));
  for (; n > 0; --n) v.emit(c.up);
}

// The cells the tabs in t[0, upto) take as laid out at `at`.
int tab_cells(const buffer<spot>& at, const buffer<char>& t, std::size_t upto) {
  int n = 0;
  for (std::size_t i = 0; i < upto; ++i)
    if (t[i] == '\t') n += at[i + 1].col - at[i].col;
  return n;
}

// The row the terminal has the cursor on after it laid the line's rows out
// anew for the width g: it joins a wrapped row to the next and splits the
// cells again, a tab keeping the `extra` cells more (or fewer) it took
// at the old width than the line's own layout gives it at the new one.
// The cursor stands at `now` in the new layout; was_pending: it waited at
// a wrap as last drawn, on the last cell written rather than the next.
int reflowed_row(spot now, int extra, bool was_pending, const geometry& g) {
  if (extra == 0 || g.width < 1) return now.row;
  // The cell the next character goes to, in the terminal's cells.
  int next = now.row * g.width + now.col + (now.pending ? 1 : 0) + extra;
  int cell = was_pending ? next - 1 : next;
  return cell < 0 ? 0 : cell / g.width;
}

// The fewest cells a row kept to itself must have left for the line.
constexpr int kLeastRoom = 2;

}  // namespace

void line_view::add(const char* s, std::size_t n) {
  if (out.append(s, n) || !sink) return;
  // No room to gather them: what is gathered goes first, then these.
  sink->write(out.data(), out.size());
  out.clear();
  sink->write(s, n);
}

void line_view::add_spaces(std::size_t n) {
  if (out.append(n, ' ') || !sink) return;
  static const char spaces[] = "                                                                ";
  sink->write(out.data(), out.size());
  out.clear();
  for (std::size_t k; n > 0; n -= k) {
    k = n < sizeof spaces - 1 ? n : sizeof spaces - 1;
    sink->write(spaces, k);
  }
}

bool line_view::lay_out() {
  if (one_row() && g.width - 1 - start.col < kLeastRoom) {
    // The prompt leaves too little of its row: the line takes the next.
    emit(g.line_end());
    start = spot{};
    prompt = nullptr;
  }
  window.off = start.col;
  window.unknown = false;
  window.pic.clear();
  window.cell.clear();
  unsure = false;
  return window.cell.push_back(0) && lay_out_from(0);
}

bool line_view::lay_out_from(std::size_t from) {
  if (!at.resize(text.size() + 1)) return false;
  // From the character's first byte: bytes that continue it change its cells.
  for (int k = 0; k < 3 && from > 0 && from < text.size() && continues(text.data(), from); ++k)
    --from;
  at[0] = start;
  for (std::size_t i = from; i < text.size(); ++i) at[i + 1] = step(at[i], text, i, g);
  return true;
}

void line_view::draw(std::size_t from, std::size_t to, tab_drawing tabs) {
  if (from < to && text[from] == '\t') settle();  // a tab at a wrap is read two ways
  for (std::size_t i = from; i < to; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      // With the wrap pending a tab is nothing; it never wraps, so its
      // cells are on its own row.
      if (at[i].pending) continue;
      if (tabs == tab_drawing::blanked)
        add_spaces(static_cast<std::size_t>(at[i + 1].col - at[i].col));
      else add('\t');
    } else if (is_control(c)) {
      add('^');
      add(static_cast<char>(c ^ 0x40));
    } else if (is_continuation(c) && !continues(text.data(), i)) {
      emit(kReplacement);
    } else {
      add(static_cast<char>(c));
    }
  }
  shown = to;
  // Nothing written leaves the cursor where it stood, which may be the
  // start of the next row rather than a pending wrap: the same for what
  // comes next, but not for where the cursor is.
  if (from < to) {
    place = at[to];
    std::size_t last = to - 1;
    while (last > from && continues(text.data(), last)) --last;
    unsure = g.wraps && !g.late_wrap && place.col == 0 && at[last].row < place.row;
    note_row();
  }
}

int line_view::screen_row() const {
  if (!rows_known) return -1;
  int r = above + place.row;
  if (g.height > 0 && r > g.height - 1) r = g.height - 1;
  return r < 0 ? 0 : r;
}

void line_view::note_row() {
  if (rows_known && g.height > 0 && above + place.row > g.height - 1)
    above = g.height - 1 - place.row;
}

void line_view::settle() {
  if (!unsure) return;
  unsure = false;
  // Only a drawing that reached the line's end leaves the cursor unsure,
  // so a space blanks nothing of the line. Written at the start of the
  // next row, it brings both kinds of terminal there; CR then goes back to
  // that start.
  add(' ');
  emit("\r");
}

void line_view::go(spot q) {
  const line_caps& c = *caps;
  if (place == q) return;
  settle();
  if (!place.pending && place.row == q.row && q.col < place.col) {
    for (int n = place.col - q.col; n > 0; --n) emit(*c.left ? c.left : "\b");
  } else {
    if (place.pending) emit("\r");  // from the last column, a known start
    int rows = q.row - place.row;
    if (rows < 0) {
      up(*this, c, -rows);
    } else if (rows > 0) {
      if (*c.down_n) emit(c.param(c.down_n, rows));
      else for (; rows > 0; --rows) emit("\n");
    }
    if (q.col == 0) emit("\r");
    else if (*c.column) emit(c.param(c.column, q.col));
    else {
      emit("\r");
      emit(c.param(c.right_n, q.col));
    }
  }
  place = q;
}

void line_view::move_to(std::size_t i) {
  if (one_row()) return show_row();
  move_in(i, text.size());
}

void line_view::move_in(std::size_t i, std::size_t n) {
  if (i == shown && place == at[i]) return;
  spot q = at[i];
  if (q.pending && i < n) q = cell_place(q);  // on the next character
  if (q.pending) {
    // The end of a line that fills its last row: reached only by writing
    // the character that fills it again.
    std::size_t k = i;
    while (k > 0 && at[k].pending) k = prev(k);
    go(cell_place(at[k]));
    draw(k, i);
    return;
  }
  if (!place.pending && place.row == q.row && q.col > place.col && shown < i &&
      at[shown] == place) {
    draw(shown, i);  // to the right on the same row: over the text again
  } else {
    go(q);
  }
  shown = i;
}

void line_view::blank_to(spot until) {
  spot from = place, s = place;
  std::size_t n = 0;
  while ((s.row < until.row ||
          (s.row == until.row && (s.col < until.col || (until.pending && !s.pending)))) &&
         n < (1u << 16)) {
    s = after_cell(s, g);
    ++n;
  }
  add_spaces(n);
  place = s;
  go(from);
}

void line_view::clear_to(const char* seq, spot until) {
  settle();
  if (*seq) emit(seq);
  else blank_to(until);
}

void line_view::redraw(std::size_t from) {
  if (one_row()) return show_row();
  // Up to `from` the old picture and the new one are the same.
  move_in(from, shown > from ? old_size : text.size());
  spot p = at[from];
  spot new_end = at[text.size()];
  bool had_tail = from < old_size;
  bool tab = false;
  for (std::size_t i = from; i < text.size() && !tab; ++i) tab = text[i] == '\t';
  const line_caps& c = *caps;
  if (!had_tail) {
    draw(from, text.size());
  } else if (old_end.row == p.row && new_end.row == p.row && !p.pending) {
    // All on one row.
    bool shorter = old_end.col > new_end.col || old_end.pending;
    if (tab) {
      // A tab passes over cells without blanking them: blank them first.
      clear_to(c.clear_eol, old_end);
      draw(from, text.size());
    } else {
      draw(from, text.size());
      if (shorter) clear_to(c.clear_eol, old_end);
    }
  } else {
    if (p.pending) go(cell_place(p));
    clear_to(c.clear_eos, old_end);
    draw(from, text.size());
  }
  move_to(cur);
}

void line_view::redraw_here(bool resized, const geometry& width_now) {
  const line_caps& c = *caps;
  // The cursor may have left a pending wrap at the line's end for the
  // next row's start (a Backspace there, after a prompt that filled its
  // row): it then stands on that row, not the one the wrap waits on. (A
  // view set up only to draw again has laid nothing out yet.)
  bool past_the_wrap = cur < at.size() && at[cur].pending && place == cell_place(at[cur]);
  bool stood_at_wrap = place.pending;
  // What the tabs before the cursor took on the screen, as last drawn.
  bool laid_out = at.size() == text.size() + 1;
  int old_tabs = laid_out ? tab_cells(at, text, cur) : 0;
  int old_tabs_all = laid_out ? tab_cells(at, text, text.size()) : 0;
  g = width_now;
  start = spot{};
  if (one_row()) return redraw_row();
  if (prompt) start = column_after(start, prompt, prompt_len, g);
  lay_out_from(0);  // the text as laid out before: no more room is needed
  spot now = at[cur];
  if (now.pending && (cur < text.size() || past_the_wrap)) now = cell_place(now);
  // After a resize only the cursor's row is drawn again, from its start:
  // the rows above stand as the terminal has laid them out again, and they
  // may be out of reach (a terminal that lays its rows out anew moves what
  // no longer fits into its history). After a stop the whole line is drawn
  // from this row.
  int row = 0;
  if (resized) {
    // Going up from the cursor's row as the terminal has it, which differs
    // from the new layout's when a tab took other cells at the old width.
    int t_row = laid_out ? reflowed_row(now, old_tabs - tab_cells(at, text, cur), stood_at_wrap, g) : now.row;
    // As far up as the screen goes: the rows above the cursor's row on the
    // screen are all the terminal still has of the line.
    int y = rows_known ? screen_row() : t_row;
    int k = t_row < y ? t_row : y;
    // From the line's first row when the terminal has all of the line on
    // the screen; else from as many rows above the cursor as it has.
    row = k == t_row || now.row < k ? 0 : now.row - k;
    up(*this, c, k);
    above = y - k - row;
  } else {
    // From a fresh row after a stop: where that is the shell's to say.
    rows_known = false;
  }
  emit("\r");
  unsure = false;
  // Nothing is cleared from the row's start: a clear there breaks the link
  // some terminals (tmux) keep between a wrapped row and the next, by which
  // they join the two again on a widening, and a clear to the end of the
  // screen from its home is taken for a clear of the whole screen, whose
  // rows go to their history first, to come back on the next widening. The
  // row is written over and cleared from the line's end instead.
  std::size_t from = 0;
  if (prompt && start.row >= row) {
    // The prompt's part on this row first. One that fills the row exactly
    // leaves the wrap pending, and the line's first cell then goes to the
    // next row as it did when the prompt was written.
    spot s{};
    std::size_t k = 0;
    while (k < prompt_len && cell_place(s).row < row) s = column_after(s, prompt + k++, 1, g);
    add(prompt + k, prompt_len - k);
    place = start;
  } else {
    while (from < text.size() && cell_place(at[from]).row < row) from = next(from);
    place = spot{row, 0, false};
    if (from < text.size()) place = cell_place(at[from]);
  }
  shown = from;
  draw(from, text.size(), tab_drawing::blanked);
  // What stood below the line, from its end. With nothing drawn, what
  // stands on the row (text this program does not know) stays.
  // The terminal's layout runs on past the new one's end only where the
  // tabs took more cells at the old width.
  bool longer = resized && laid_out && old_tabs_all > tab_cells(at, text, text.size());
  if (!(place == spot{})) clear_after_end(longer && from < text.size());
  move_to(cur);
}

void line_view::clear_after_end(bool rows_below) {
  const line_caps& c = *caps;
  if (!place.pending) {
    settle();
    emit(*c.clear_eos ? c.clear_eos : c.clear_eol);
    return;
  }
  // At a pending wrap a clear would take the last character with it. A
  // terminal that laid an older picture out anew may have left its end on
  // the next row (a tab that took more cells at the old width): that row
  // and those below are cleared from its start, where the line's next
  // cell would go; the caller's move brings the cursor back, writing the
  // last character again where it must wait at the wrap.
  // On the screen's bottom row there is no row below to clear.
  if (!rows_below || !*c.clear_eos || (g.height > 0 && screen_row() == g.height - 1)) return;
  emit("\r\n");
  emit(c.clear_eos);
  place = spot{place.row + 1, 0, false};
  note_row();
}

void line_view::finish(const char* end_seq) {
  end();
  spot e = at[text.size()];
  bool on_next_row = e.pending ? place == cell_place(e) : e.col == 0 && e.row > at[0].row;
  if (on_next_row) {
    settle();
    emit("\r");
  } else {
    emit(end_seq);
    place = spot{place.row + 1, 0, false};
    note_row();
  }
}

}  // namespace terminal
