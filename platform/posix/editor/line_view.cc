// SPDX-License-Identifier: MIT
// The line being edited and the bytes that keep its picture in step.
#include "platform/posix/editor/line_view.h"

namespace platform {
namespace {

// The cursor after byte c is drawn at s: a tab to its stop, a control
// byte over two cells (^Z), a UTF-8 continuation byte nowhere.
spot step(spot s, unsigned char c, const geometry& g) {
  if (c == '\t') return after_tab(s, g);
  if (is_control(c)) return after_cell(after_cell(s, g), g);
  if (is_continuation(c)) return s;
  return after_cell(s, g);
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

}  // namespace

void line_view::add(const char* s, std::size_t n) {
  if (out.append(s, n) || !sink) return;
  // No room to gather them: what is gathered goes first, then these.
  sink(out.data(), out.size());
  out.clear();
  sink(s, n);
}

void line_view::add_spaces(std::size_t n) {
  if (out.append(n, ' ') || !sink) return;
  static const char spaces[] = "                                                                ";
  sink(out.data(), out.size());
  out.clear();
  for (std::size_t k; n > 0; n -= k) {
    k = n < sizeof spaces - 1 ? n : sizeof spaces - 1;
    sink(spaces, k);
  }
}

bool line_view::lay_out() {
  if (!at.resize(text.size() + 1)) return false;
  at[0] = start;
  for (std::size_t i = 0; i < text.size(); ++i)
    at[i + 1] = step(at[i], static_cast<unsigned char>(text[i]), g);
  return true;
}

void line_view::draw(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      if (!at[i].pending) add('\t');  // with the wrap pending it is nothing
    } else if (is_control(c)) {
      add('^');
      add(static_cast<char>(c ^ 0x40));
    } else {
      add(static_cast<char>(c));
    }
  }
  shown = to;
  // Nothing written leaves the cursor where it stood, which may be the
  // start of the next row rather than a pending wrap: the same for what
  // comes next, but not for where the cursor is.
  if (from < to) place = at[to];
}

void line_view::go(spot q) {
  const line_caps& c = *caps;
  if (place == q) return;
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
  if (i == shown && place == at[i]) return;
  spot q = at[i];
  if (q.pending && i < text.size()) q = cell_place(q);  // on the next character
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

void line_view::redraw(std::size_t from) {
  spot old_end = old[was.size()];
  if (shown > from) {
    // The cursor stood past the change: reach `from` in the old picture,
    // which is the same as the new one up to there.
    text.swap(was);
    at.swap(old);
    move_to(from);
    text.swap(was);
    at.swap(old);
  } else {
    move_to(from);
  }
  spot p = at[from];
  spot new_end = at[text.size()];
  bool had_tail = from < was.size();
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
      if (*c.clear_eol) emit(c.clear_eol);
      else blank_to(old_end);
      draw(from, text.size());
    } else {
      draw(from, text.size());
      if (shorter) {
        if (*c.clear_eol) emit(c.clear_eol);
        else blank_to(old_end);
      }
    }
  } else {
    if (p.pending) go(cell_place(p));
    if (*c.clear_eos) emit(c.clear_eos);
    else blank_to(old_end);
    draw(from, text.size());
  }
  move_to(cur);
}

void line_view::redraw_here(bool resized, const geometry& width_now) {
  const line_caps& c = *caps;
  g = width_now;
  start = spot{};
  if (prompt) start = column_after(start, prompt, prompt_len, g);
  lay_out();  // the text as laid out before: no more room is needed
  spot now = at[cur];
  if (now.pending && cur < text.size()) now = cell_place(now);
  up(*this, c, resized && prompt ? now.row : 0);
  emit("\r");
  emit(*c.clear_eos ? c.clear_eos : c.clear_eol);
  if (prompt) add(prompt, prompt_len);
  place = start;
  shown = 0;
  draw(0, text.size());
  move_to(cur);
}

std::size_t line_view::prev(std::size_t i) const {
  while (i > 0 && is_continuation(static_cast<unsigned char>(text[--i]))) {
  }
  return i;
}

std::size_t line_view::next(std::size_t i) const {
  if (i < text.size()) ++i;
  while (i < text.size() && is_continuation(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

bool line_view::change(std::size_t from, std::size_t to, const char* with, std::size_t n,
                       std::size_t new_cur) {
  // A change that cannot be stored is dropped whole: the line and its
  // picture stay as the user sees them, rather than a half-made change
  // that the screen no longer matches.
  if (!was.assign(text) || !old.assign(at)) return false;
  if (!text.replace(from, to - from, with, n)) return false;
  if (!lay_out()) {
    text.swap(was);
    return false;
  }
  cur = new_cur;
  redraw(from);
  return true;
}

bool line_view::insert(const unsigned char* b, int len) {
  std::size_t n = static_cast<std::size_t>(len);
  const char* with = reinterpret_cast<const char*>(b);
  bool plain = n > 0;
  for (std::size_t i = 0; i < n && plain; ++i) plain = b[i] != '\t' && !is_control(b[i]);
  if (plain && cur == text.size() && shown == cur && place == at[cur]) {
    // Typing at the end of the line, the cursor where it was drawn (every
    // key of a paste): the bytes go out as they are, which is what the
    // whole change below would come to, without laying the line out again.
    std::size_t end = cur + n;
    if (!at.resize(end + 1)) return false;
    if (!text.append(with, n)) {
      at.resize(cur + 1);
      return false;
    }
    for (std::size_t i = cur; i < end; ++i) at[i + 1] = step(at[i], b[i - cur], g);
    add(with, n);
    cur = shown = end;
    place = at[end];
    return true;
  }
  return change(cur, cur, with, n, cur + n);
}

bool line_view::erase(std::size_t from, std::size_t to) {
  return from >= to || change(from, to, nullptr, 0, from);
}

bool line_view::replace(const char* with, std::size_t n) {
  std::size_t same = 0;
  while (same < text.size() && same < n && text[same] == with[same]) ++same;
  while (same > 0 && same < n && is_continuation(static_cast<unsigned char>(with[same]))) --same;
  return change(same, text.size(), with + same, n - same, n);
}

bool line_view::word_erase() {
  std::size_t p = cur;
  while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t')) --p;
  while (p > 0 && text[p - 1] != ' ' && text[p - 1] != '\t') --p;
  return erase(p, cur);
}

}  // namespace platform
