// SPDX-License-Identifier: MIT
// The cursor model the column tracking and the line editor share, for the
// three ways terminals treat the right edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "terminal/column.h"
#include "terminal/cursor.h"
#include "terminal/width.h"
#include "terminal/width_table.h"

namespace {

using terminal::geometry;
using terminal::spot;

TEST(CursorModel, CellsAndTabsAtTheRightEdge) {
  const geometry late{10, true, true}, early{10, true, false}, none{10, false, false},
      wide{16, true, true};
  struct {
    const char* name;
    geometry g;
    const char* bytes;
    spot want;
  } cases[] = {
      {"a row filled: the wrap waits", late, "0123456789", {0, 9, true}},
      {"the next character starts the row", late, "0123456789a", {1, 1, false}},
      {"a tab with the wrap pending does nothing", late, "0123456789\t", {0, 9, true}},
      {"then a character starts the next row", late, "0123456789\tb", {1, 1, false}},
      {"a tab with no stop left goes to the last column", late, "012\t\t", {0, 9, false}},
      {"a character there fills the row", late, "012\t\tc", {0, 9, true}},
      {"a tab stop on the next row", late, "0123456789ab\t", {1, 8, false}},
      {"a tab from the column before a stop", late, "0123456\t", {0, 8, false}},
      {"a stop at the width is past the last column", wide, "012345678\t", {0, 15, false}},
      {"CR from a pending wrap", late, "0123456789\r", {0, 0, false}},
      {"BS from a pending wrap stays in the last column", late, "0123456789\b", {0, 9, false}},
      {"DEL takes no cell", late, "01\x7f", {0, 2, false}},
      // No terminal is started here: its line settings, output processing
      // among them, are all off.
      {"LF without output processing keeps the column", late, "012\n", {1, 3, false}},
      {"a terminal that wraps at once", early, "0123456789", {1, 0, false}},
      {"... and goes on", early, "0123456789ab", {1, 2, false}},
      {"a terminal that never wraps", none, "0123456789ab", {0, 9, false}},
      {"UTF-8 takes one cell", late, "\xc3\xa9\xe2\x82\xac", {0, 2, false}},
      {"a wide character takes two", late, "1\xe6\xbc\xa2", {0, 3, false}},
      {"a combining mark none", late, "e\xcc\x81", {0, 1, false}},
      {"a wide character finding one column goes on whole", late, "012345678\xe6\xbc\xa2",
       {1, 2, false}},
      {"... and fills the next row's first two", late, "012345678\xe6\xbc\xa2x", {1, 3, false}},
      {"a wide character filling the row waits", late, "01234567\xe6\xbc\xa2", {0, 9, true}},
  };
  for (const auto& c : cases) {
    spot got = terminal::column_after(spot{}, c.bytes, std::strlen(c.bytes), c.g);
    EXPECT_EQ(got.row, c.want.row) << c.name;
    EXPECT_EQ(got.col, c.want.col) << c.name;
    EXPECT_EQ(got.pending, c.want.pending) << c.name;
  }
}

}  // namespace

namespace {

// The cells of single characters, from the generated table.
TEST(CharacterWidth, WideNarrowAndNone) {
  struct {
    const char* name;
    const char* bytes;
    int cells;
  } cases[] = {
      {"ASCII", "a", 1},
      {"a CJK ideograph", "\xe6\xbc\xa2", 2},
      {"fullwidth A", "\xef\xbc\xa1", 2},
      {"an emoji", "\xf0\x9f\x98\x80", 2},
      {"a combining acute", "\xcc\x81", 0},
      {"a zero-width space", "\xe2\x80\x8b", 0},
      {"the soft hyphen shows", "\xc2\xad", 1},
      {"ambiguous width is narrow", "\xc2\xa1", 1},
      {"e acute", "\xc3\xa9", 1},
      {"inverted question mark", "\xc2\xbf", 1},
      {"a continuation byte", "\xa9", 0},
      {"an overlong form", "\xc0\x80", 1},
      {"a surrogate", "\xed\xa0\x80", 1},
      {"cut short", "\xe6\xbc", 1},
      {"an overlong form of a combining mark", "\xe0\x8c\x81", 1},
      {"a medial jamo joins the syllable", "\xe1\x85\xa1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(terminal::cells_at(c.bytes, std::strlen(c.bytes)), c.cells) << c.name;
  // Only the bytes given are read: a wide character cut short by the end.
  EXPECT_EQ(terminal::cells_at("\xe6\xbc\xa2", 2), 1);
}

// code point cp in UTF-8.
std::string utf8(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

int cells_of(std::uint32_t cp) {
  std::string s = utf8(cp);
  return terminal::cells_at(s.data(), s.size());
}

// Each run of the table holds from its first code point to its last, and
// the code points just outside it are another run's or take one cell: the
// search finds every run's ends (a + U+036F is one cell, U+05BF none).
TEST(CharacterWidth, EveryRunOfTheTableFromItsFirstToItsLastCodePoint) {
  EXPECT_EQ(cells_of(0x36F), 0);
  EXPECT_EQ(cells_of(0x370), 1);
  EXPECT_EQ(cells_of(0x5BF), 0);
  EXPECT_EQ(cells_of(0x5C0), 1);
  const auto& runs = terminal::kWidthRuns;
  const std::size_t n = sizeof runs / sizeof runs[0];
  int wrong = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const terminal::width_run& r = runs[i];
    int want_before = i > 0 && runs[i - 1].last + 1 == r.first ? runs[i - 1].cells : 1;
    int want_after = i + 1 < n && runs[i + 1].first == r.last + 1 ? runs[i + 1].cells : 1;
    bool ok = cells_of(r.first) == r.cells && cells_of(r.last) == r.cells &&
              cells_of(r.last + 1) == want_after && (r.first == 0 || cells_of(r.first - 1) == want_before);
    // Surrogates are no characters: the table has none, and their bytes
    // count as one cell each, whatever the runs around them.
    if (r.last + 1 >= 0xD800 && r.last + 1 <= 0xDFFF) ok = cells_of(r.first) == r.cells;
    if (!ok && ++wrong <= 5) ADD_FAILURE() << std::hex << "run " << r.first << "-" << r.last;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
