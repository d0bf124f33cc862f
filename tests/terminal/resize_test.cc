// SPDX-License-Identifier: MIT
// A resize in the middle of the dialogue's line, on a screen counted from
// its clear: the exact bytes of the redraw, which goes up only as far as
// the screen has rows of the line, and starts at the cursor's row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "terminal/session.h"
#include "tests/terminal/recorded_port.h"

namespace {

using testing_support::arrival;
using testing_support::at;
using testing_support::recorded_port;
using testing_support::resize_at;

constexpr const char* kNumberPrompt = "Enter max:1\r\nEnter a number :";

struct resize_case {
  const char* name;
  int width, height;
  bool bare;           // a terminal that cannot move up: the line kept to its row
  const char* before;  // the program's output since the clear
  std::vector<arrival> input;
  const char* redraw;  // the bytes written for the resize ...
  bool whole;          // ... all of them, or how they begin
};

const resize_case kCases[] = {
    // The count's line, on the screen's top row: only the cursor's row.
    {"line_on_the_top_row",
     40,
     24,
     false,
     "Enter max:",
     {at(0, "12 abcdefghijklmnopqrstuvwxyz"), resize_at(100, 20), at(200, "\r")},
     "\rhijklmnopqrstuvwxyz\033[J",
     true},
    // The number's line on the second row, four rows at 10 columns: one
    // row up is in reach.
    {"one_row_up_in_reach",
     40,
     24,
     false,
     kNumberPrompt,
     {at(0, "12 abcdefghijklmnopqrs"), resize_at(100, 10), at(200, "\r")},
     "\033[1A\rbcdefghijklmnopqrs\033[J",
     true},
    // Three rows: the line's third row scrolled the screen, and Home put
    // the cursor on the top row, the line's first; at 10 columns that is
    // the line's second row, drawn from there.
    {"scrolled_then_home",
     20,
     3,
     false,
     kNumberPrompt,
     {at(0, "12 " + std::string(30, 'a') + "\033[H"), resize_at(100, 10, 3), at(200, "\r")},
     "\rmber :12 a",
     false},
    // At 12 columns the number prompt takes two rows, so the line starts
    // on the screen's third; at 6 the cursor stands five rows below the
    // line's start, of which three are on the screen.
    {"rows_the_prompt_wrapped_over",
     12,
     24,
     false,
     kNumberPrompt,
     {at(0, "12 abcdefghijklmnopq"), resize_at(100, 6), at(200, "\r")},
     "\033[3A\r",
     false},
    // A tab keeps the terminal's cells it took at 40 columns (seven) when
    // the terminal lays its rows out anew at 20, where the line's own
    // layout gives it two: the terminal has the cursor two rows below the
    // prompt, not one. The redraw goes up from there, and blanks the tab's
    // cells rather than leaving the reflowed text in them.
    {"a_tab_reflowed_at_its_old_width",
     40,
     24,
     false,
     kNumberPrompt,
     {at(0, "a\tbcdefghijklmnopqrst"), resize_at(100, 20), at(200, "\r")},
     "\033[2A\rEnter a number :a  bcdefghijklmnopqrst\033[J",
     true},
    // The same tab, the line ending in the last column at 20: the row
    // below, where the terminal has the line's end, is cleared from its
    // start, and the last character written again to wait at the wrap.
    {"a_tab_reflowed_past_a_pending_wrap",
     40,
     24,
     false,
     kNumberPrompt,
     {at(0, "a\tb"), resize_at(100, 20), at(200, "\r")},
     "\033[1A\rEnter a number :a  b\r\n\033[J\033[1A\033[20Gb",
     true},
    // Widened from 20 columns to 40, the tab's two cells kept: the terminal
    // has all of the line on the cursor's row, which the redraw starts
    // from, though the line's own layout at 40 takes two.
    {"a_tab_reflowed_on_widening",
     20,
     24,
     false,
     kNumberPrompt,
     {at(0, "a\tbcdefghijklmnopqrst"), resize_at(100, 40), at(200, "\r")},
     "\rEnter a number :a       bcdefghijklmnopqrst\033[J",
     true},
    // Two tabs, the line ending at 40 columns with the wrap pending: the
    // terminal has the cursor on the line's 40th cell, its second row at
    // 20, which the redraw goes up from (the line starting on the third).
    {"tabs_reflowed_from_a_pending_wrap",
     40,
     24,
     false,
     "Enter max:3\r\nEnter a number :1\r\nEnter a number :",
     {at(0, "a\tb\tcdefghij"), resize_at(100, 20), at(200, "\r")},
     "\033[1A\rEnter a number :a  bcdefghij\033[J",
     true},
    // Kept to its row, narrowed from 30 columns to 20: drawn again from the
    // row's start.
    {"kept_to_its_row",
     30,
     24,
     true,
     kNumberPrompt,
     {at(0, "12 abcdefghijklmnopq"), resize_at(100, 20), at(200, "\r")},
     "\r",
     false},
};

class Resize : public testing::TestWithParam<resize_case> {};

TEST_P(Resize, TheRedrawGoesNoHigherThanTheScreen) {
  const resize_case& c = GetParam();
  recorded_port p(c.input, c.width,
                  c.bare ? testing_support::bare_caps() : testing_support::full_caps());
  p.window.height = c.height;
  if (c.bare) p.window.mode = terminal::layout::one_row;
  terminal::terminal_session s;
  terminal::terminal_cleared(s);
  terminal::terminal_wrote(s, c.before, std::strlen(c.before), p.size());
  char buf[512];
  ASSERT_GT(terminal::terminal_read_line(s, p, buf, sizeof buf), 0);
  // One write for the burst typed, one for the resize, one for Enter.
  ASSERT_EQ(p.writes.size(), 3u) << testing::PrintToString(p.writes);
  const std::string& drawn = p.writes[1];
  if (c.whole) EXPECT_EQ(drawn, c.redraw);
  else EXPECT_EQ(drawn.substr(0, std::strlen(c.redraw)), c.redraw) << testing::PrintToString(drawn);
}

INSTANTIATE_TEST_SUITE_P(Screens, Resize, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<resize_case>& i) { return i.param.name; });

}  // namespace
