// SPDX-License-Identifier: MIT
// The cursor model the column tracking and the line editor share, for the
// three ways terminals treat the right edge.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/posix/editor/column.h"
#include "platform/posix/editor/cursor.h"

namespace {

using platform::geometry;
using platform::spot;

TEST(CursorModel, CellsAndTabsAtTheRightEdge) {
  // Each geometry gives the width, whether the terminal wraps, and whether the wrap waits for the
  // next character.
  const geometry late{10, true, true}, early{10, true, false}, none{10, false, false},
      wide{16, true, true};
  // The wanted spot is row, column and pending wrap, counted from 0. Tab stops lie every 8
  // columns: after "0123456789ab" the cursor is at row 1, column 2, and a tab takes it to column
  // 8. With width 16, nine characters and a tab aim at column 16, which does not exist, so the
  // cursor stops at 15 with no wrap pending.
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
  };
  for (const auto& c : cases) {
    // Every case starts afresh from a default spot, the top left with no wrap pending, so the
    // order of the cases does not matter. The length comes from strlen, so a case cannot contain a
    // NUL byte.
    spot got = platform::column_after(spot{}, c.bytes, std::strlen(c.bytes), c.g);
    EXPECT_EQ(got.row, c.want.row) << c.name;
    EXPECT_EQ(got.col, c.want.col) << c.name;
    // Row and column alone cannot tell a filled row from a cursor resting in the last column: both
    // are {0, 9}, but the next character goes to row 1 in the first and fills column 9 in the
    // second.
    EXPECT_EQ(got.pending, c.want.pending) << c.name;
  }
}

}  // namespace
