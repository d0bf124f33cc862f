// SPDX-License-Identifier: MIT
// Character widths through the generated table.
#include "terminal/width.h"

#include "terminal/width_table.h"

namespace terminal {

// Turns UTF-8 bytes into cell counts: cells_at decodes a character and looks its width up here,
// and cells_in also looks backwards to tell stray continuation bytes apart. The binary search
// needs the runs sorted and disjoint.
int char_cells(std::uint32_t cp) {
  std::size_t lo = 0, hi = sizeof kWidthRuns / sizeof kWidthRuns[0];
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (cp < kWidthRuns[mid].first) hi = mid;
    else if (cp > kWidthRuns[mid].last) lo = mid + 1;
    else return kWidthRuns[mid].cells;
  }
  return 1;
}

int cells_at(const char* s, std::size_t n) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return 1;
  if (is_continuation(c)) return 0;
  int rest = utf8_rest(c);
  if (rest == 0 || static_cast<std::size_t>(rest) >= n) return 1;
  // The mask keeps the lead's payload bits: for E2 82 AC, rest is 2, the mask 0x0F, and cp goes
  // 0x2, 0x82, 0x20AC.
  std::uint32_t cp = c & (0x3F >> rest);
  for (int i = 1; i <= rest; ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (!is_continuation(b)) return 1;
    cp = cp << 6 | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the last character show as
  // one replacement cell.
  static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[rest] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) return 1;
  return char_cells(cp);
}

bool continues(const char* s, std::size_t i) {
  if (!is_continuation(static_cast<unsigned char>(s[i]))) return false;
  for (std::size_t k = 1; k <= 3 && k <= i; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i - k]);
    // The nearest byte that is no continuation decides: a third continuation byte after E2 has k =
    // 3 against a reach of 2, so it stands alone.
    if (!is_continuation(c)) return utf8_rest(c) >= static_cast<int>(k);
  }
  return false;
}

int cells_in(const char* s, std::size_t i, std::size_t n) {
  if (!is_continuation(static_cast<unsigned char>(s[i]))) return cells_at(s + i, n - i);
  return continues(s, i) ? 0 : 1;
}

}  // namespace terminal
