// SPDX-License-Identifier: MIT
#include "platform/line_view.h"

#include "platform/column.h"
#include "platform/screen.h"

namespace platform {
namespace {

bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }
bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// The cursor after byte c is drawn at s: a tab to its stop, a control
// byte over two cells (^Z), a UTF-8 continuation byte nowhere.
spot step(spot s, unsigned char c, const geometry& g) {
  if (c == '\t') return after_tab(s, g);
  if (is_control(c)) return after_cell(after_cell(s, g), g);
  if (is_continuation(c)) return s;
  return after_cell(s, g);
}

// The sequence for n rows up. The numbered one first: it stops at the top
// row, where some terminals' single step (a reverse index) would scroll the
// screen down instead, should the line's first rows have scrolled away.
std::string up(const line_caps& c, int n) {
  std::string s;
  if (n <= 0) return s;
  if (*c.up_n) return screen_param(c.up_n, n);
  for (; n > 0; --n) s += c.up;
  return s;
}

}  // namespace

void line_view::lay_out() {
  at.resize(text.size() + 1);
  at[0] = start;
  for (std::size_t i = 0; i < text.size(); ++i)
    at[i + 1] = step(at[i], static_cast<unsigned char>(text[i]), g);
}

void line_view::draw(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      if (!at[i].pending) out += '\t';  // with the wrap pending it is nothing
    } else if (is_control(c)) {
      out += '^';
      out += static_cast<char>(c ^ 0x40);
    } else {
      out += static_cast<char>(c);
    }
  }
  shown = to;
  // Nothing written leaves the cursor where it stood, which may be the
  // start of the next row rather than a pending wrap: the same for what
  // comes next, but not for where the cursor is.
  if (from < to) place = at[to];
}

void line_view::go(spot q) {
  const line_caps& c = screen_line_caps();
  if (place == q) return;
  if (!place.pending && place.row == q.row && q.col < place.col) {
    for (int n = place.col - q.col; n > 0; --n) emit(*c.left ? c.left : "\b");
  } else {
    if (place.pending) emit("\r");  // from the last column, a known start
    int rows = q.row - place.row;
    if (rows < 0) {
      out += up(c, -rows);
    } else if (rows > 0) {
      if (*c.down_n) emit(screen_param(c.down_n, rows));
      else for (; rows > 0; --rows) emit("\n");
    }
    if (q.col == 0) emit("\r");
    else if (*c.column) emit(screen_param(c.column, q.col));
    else {
      emit("\r");
      emit(screen_param(c.right_n, q.col));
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
  out.append(n, ' ');
  place = s;
  go(from);
}

void line_view::redraw(const std::string& was, const std::vector<spot>& old, std::size_t from) {
  lay_out();
  spot old_end = old[was.size()];
  if (shown > from) {
    // The cursor stood past the change: reach `from` in the old picture,
    // which is the same as the new one up to there.
    std::vector<spot> keep = at;
    std::string now = text;
    text = was;
    at = old;
    move_to(from);
    text = now;
    at = keep;
  } else {
    move_to(from);
  }
  spot p = at[from];
  spot new_end = at[text.size()];
  bool had_tail = from < was.size();
  bool tab = text.find('\t', from) != std::string::npos;
  const line_caps& c = screen_line_caps();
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

void line_view::redraw_here(bool resized) {
  const line_caps& c = screen_line_caps();
  g = screen_geometry();
  start = spot{};
  if (prompt) start = column_after(start, prompt, prompt_len, g);
  lay_out();
  spot now = at[cur];
  if (now.pending && cur < text.size()) now = cell_place(now);
  out += up(c, resized && prompt ? now.row : 0);
  emit("\r");
  emit(*c.clear_eos ? c.clear_eos : c.clear_eol);
  if (prompt) out.append(prompt, prompt_len);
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

void line_view::change(std::size_t from, std::size_t to, const std::string& with, std::size_t new_cur) {
  std::string was = text;
  std::vector<spot> old = at;
  text.replace(from, to - from, with);
  cur = new_cur;
  redraw(was, old, from);
}

void line_view::insert(const unsigned char* b, int len) {
  std::size_t n = static_cast<std::size_t>(len);
  change(cur, cur, std::string(reinterpret_cast<const char*>(b), n), cur + n);
}

void line_view::erase(std::size_t from, std::size_t to) {
  if (from < to) change(from, to, std::string(), from);
}

void line_view::replace(const std::string& with) {
  std::size_t same = 0;
  while (same < text.size() && same < with.size() && text[same] == with[same]) ++same;
  while (same > 0 && is_continuation(static_cast<unsigned char>(with[same]))) --same;
  change(same, text.size(), with.substr(same), with.size());
}

void line_view::word_erase() {
  std::size_t p = cur;
  while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t')) --p;
  while (p > 0 && text[p - 1] != ' ' && text[p - 1] != '\t') --p;
  erase(p, cur);
}

}  // namespace platform
