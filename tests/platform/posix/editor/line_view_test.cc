// SPDX-License-Identifier: MIT
// The line editor's picture, without a terminal: from a line, a cursor and
// one editing step on terminals of three kinds, the exact bytes sent and
// where the cursor ends up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/posix/editor/line_view.h"

namespace {

using platform::geometry;
using platform::line_caps;
using platform::line_view;
using platform::spot;

// Numbered sequences filled in without a terminal description: "%d" takes
// n, "%i" n + 1 (a column address counts from 1).
const char* ansi_param(const char* cap, int n) {
  static char out[32];
  const char* end = std::strchr(cap, '%');
  int v = end[1] == 'i' ? n + 1 : n;
  std::snprintf(out, sizeof out, "%.*s%d%s", static_cast<int>(end - cap), cap, v, end + 2);
  return out;
}

// xterm-like: every sequence, the late wrap.
line_caps full() {
  line_caps c;
  std::strcpy(c.left, "\b");
  std::strcpy(c.clear_eol, "\033[K");
  std::strcpy(c.clear_eos, "\033[J");
  std::strcpy(c.up, "\033[A");
  std::strcpy(c.up_n, "\033[%dA");
  std::strcpy(c.down_n, "\033[%dB");
  std::strcpy(c.right_n, "\033[%dC");
  std::strcpy(c.column, "\033[%iG");
  c.wraps = c.late_wrap = true;
  c.param = ansi_param;
  return c;
}

// A terminal that wraps at once and has no column address or clears: rows
// are reached by cuu1 and cuf, cells blanked with spaces.
line_caps sparse() {
  line_caps c;
  std::strcpy(c.up, "\033[A");
  std::strcpy(c.right_n, "\033[%dC");
  c.wraps = true;
  c.param = ansi_param;
  return c;
}

// Nothing at all (TERM unknown): the editor backs up with BS.
line_caps bare() {
  line_caps c;
  c.param = ansi_param;
  return c;
}

enum class term { full, sparse, bare };

line_caps caps_of(term t) { return t == term::full ? full() : t == term::sparse ? sparse() : bare(); }

// Steps, one letter each: a printable byte is typed; '<' Left, '>' Right,
// 'H' Home, 'E' End, 'B' Backspace, 'D' Delete, 'W' the word before.
void apply(line_view& v, char k) {
  switch (k) {
    case '<': if (v.cur > 0) v.left(); break;
    case '>': if (v.cur < v.text.size()) v.right(); break;
    case 'H': v.home(); break;
    case 'E': v.end(); break;
    case 'B': v.erase(v.prev(v.cur), v.cur); break;
    case 'D': v.erase(v.cur, v.next(v.cur)); break;
    case 'W': v.word_erase(); break;
    default: {
      unsigned char b = static_cast<unsigned char>(k == '_' ? ' ' : k);
      v.insert(&b, 1);
    }
  }
}

struct step_case {
  const char* name;
  term t;
  int width;
  int start_col;        // where the prompt left the cursor
  const char* before;   // steps taken first, their bytes not compared
  char key;             // the step whose bytes are compared
  const char* bytes;    // what that step sends
  spot place;           // where the terminal's cursor then stands
};

const step_case kCases[] = {
    // Typing at the end: the character itself.
    {"type", term::full, 80, 10, "12", '3', "3", {0, 13, false}},
    // Into the middle: the tail written again, then back over it.
    {"insert_mid", term::full, 80, 10, "13<", '2', "23\b", {0, 12, false}},
    {"insert_mid_bare", term::bare, 80, 10, "13<", '2', "23\b", {0, 12, false}},
    // Backspace at the end and in the middle: the freed cell cleared, by el
    // or by a space where there is none.
    {"backspace_end", term::full, 80, 10, "123", 'B', "\b\033[K", {0, 12, false}},
    {"backspace_end_bare", term::bare, 80, 10, "123", 'B', "\b \b", {0, 12, false}},
    {"backspace_mid", term::full, 80, 10, "123<", 'B', "\b3\033[K\b", {0, 11, false}},
    {"delete_mid", term::sparse, 80, 10, "123HD", 'D', "3 \b\b", {0, 10, false}},
    {"home", term::full, 80, 10, "123", 'H', "\b\b\b", {0, 10, false}},
    {"end_redraws_text", term::full, 80, 10, "123H", 'E', "123", {0, 13, false}},
    {"word_erase", term::full, 80, 0, "12_34", 'W', "\b\b\033[K", {0, 3, false}},
    // The line reaching the last column of a 20-column row: on a late-wrap
    // terminal the cursor waits there, on one that wraps at once it is on
    // the next row.
    {"fill_row_late", term::full, 20, 18, "1", '2', "2", {0, 19, true}},
    {"fill_row_at_once", term::sparse, 20, 18, "1", '2', "2", {1, 0, false}},
    // The next character after the pending wrap starts the next row.
    {"type_past_the_wrap", term::full, 20, 18, "12", '3', "3", {1, 1, false}},
    // After the cursor went back and came to the end again.
    {"type_after_home_and_end", term::full, 20, 18, "123HE", '4', "4", {1, 2, false}},
    // Left from the start of the second row: one row up, to the column.
    {"left_across_wrap", term::full, 20, 18, "123<", '<', "\033[1A\033[20G", {0, 19, false}},
    {"left_across_wrap_sparse", term::sparse, 20, 18, "123<", '<', "\033[A\r\033[19C",
     {0, 19, false}},
    // Right back over the wrap: down a row, never from a pending wrap.
    {"right_across_wrap", term::full, 20, 18, "123<<", '>', "\033[1B\r", {1, 0, false}},
    // Backspace across the wrap: the tail redrawn from the row above,
    // cleared to the end of the screen, the cursor back before it.
    {"backspace_across_wrap", term::full, 20, 18, "123<", 'B',
     "\033[1A\033[20G\033[J3\r\033[20G", {0, 19, false}},
};

class LineViewStep : public testing::TestWithParam<step_case> {};

TEST_P(LineViewStep, SendsExactlyTheBytesThatKeepThePicture) {
  const step_case& c = GetParam();
  line_caps caps = caps_of(c.t);
  line_view v;
  v.caps = &caps;
  v.g = geometry{c.width, caps.wraps, caps.late_wrap, false};
  if (!caps.moves()) v.g.width = 1 << 20;  // as the editor lays out for such a terminal
  v.start = spot{0, c.start_col, false};
  ASSERT_TRUE(v.lay_out());
  v.place = v.start;
  for (const char* k = c.before; *k; ++k) apply(v, *k);
  v.out.clear();
  apply(v, c.key);
  EXPECT_EQ(std::string(v.out.data(), v.out.size()), c.bytes);
  EXPECT_EQ(v.place, c.place) << "at row " << v.place.row << " col " << v.place.col
                              << (v.place.pending ? " (pending)" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, LineViewStep, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<step_case>& i) { return i.param.name; });

// A resize redraw starts as many rows up as the cursor stands below the
// line's start, clears from there and writes the prompt and line again.
TEST(LineViewRedraw, AfterAResizeStartsFromTheLinesFirstRow) {
  line_caps caps = full();
  line_view v;
  v.caps = &caps;
  v.g = geometry{20, true, true, false};
  static const char prompt[] = "Enter a number :";
  v.prompt = prompt;
  v.prompt_len = sizeof prompt - 1;
  v.start = spot{0, 16, false};
  ASSERT_TRUE(v.lay_out());
  v.place = v.start;
  for (char k : std::string("123456")) apply(v, k);
  v.out.clear();
  v.redraw_here(true, geometry{10, true, true, false});
  // At 10 columns the prompt takes one row and six, the digits a third.
  EXPECT_EQ(std::string(v.out.data(), v.out.size()),
            std::string("\033[2A\r\033[J") + prompt + "123456");
  EXPECT_EQ(v.place, (spot{2, 2, false}));
}

}  // namespace
