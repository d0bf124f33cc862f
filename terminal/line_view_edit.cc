// SPDX-License-Identifier: MIT
// The line's editing steps: character boundaries, and each change of the
// text with the redraw it needs.
#include "terminal/line_view.h"

#include "terminal/width.h"

namespace terminal {

std::size_t line_view::prev(std::size_t i) const {
  // Back over one character, and over combining marks to their base.
  for (;;) {
    if (i > 0) --i;
    while (i > 0 && continues(text.data(), i)) --i;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (i == 0 || c < 0x80 || cells_in(text.data(), i, text.size()) != 0) return i;
  }
}

std::size_t line_view::next(std::size_t i) const {
  auto one = [this](std::size_t k) {
    if (k < text.size()) ++k;
    while (k < text.size() && continues(text.data(), k)) ++k;
    return k;
  };
  i = one(i);
  // Combining marks go with the character before them.
  while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0xC0 &&
         cells_at(text.data() + i, text.size() - i) == 0)
    i = one(i);
  return i;
}

bool line_view::change(std::size_t from, std::size_t to, const char* with, std::size_t n,
                       std::size_t new_cur) {
  // A change that cannot be stored is dropped whole: the line and its
  // picture stay as the user sees them, rather than a half-made change
  // that the screen no longer matches.
  was.clear();
  if (!was.append(text.data() + from, to - from)) return false;
  old_end = at[text.size()];
  old_size = text.size();
  if (!text.replace(from, to - from, with, n)) return false;
  if (!lay_out_from(from)) {
    text.replace(from, n, was.data(), was.size());  // no larger than it was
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
  if (plain && !one_row() && cur == text.size() && shown == cur && place == at[cur]) {
    // Typing at the end of the line, the cursor where it was drawn (every
    // key of a paste): the bytes go out as they are, which is what the
    // whole change below would come to, without its bookkeeping.
    std::size_t from = cur;
    if (!text.append(with, n)) return false;
    if (!lay_out_from(from)) {
      text.truncate(from);
      return false;
    }
    cur = text.size();
    draw(from, cur);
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
  while (same > 0 && same < n && continues(with, same)) --same;
  return change(same, text.size(), with + same, n - same, n);
}

bool line_view::word_erase() {
  std::size_t p = cur;
  while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t')) --p;
  while (p > 0 && text[p - 1] != ' ' && text[p - 1] != '\t') --p;
  return erase(p, cur);
}

}  // namespace terminal
