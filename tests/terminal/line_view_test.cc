// SPDX-License-Identifier: MIT
// The line editor's picture, without a terminal: from a line, a cursor and
// one editing step on terminals of three kinds, the exact bytes sent and
// where the cursor ends up.
#include <gtest/gtest.h>

#include <string>

#include "terminal/line_view.h"
#include "tests/terminal/ansi_caps.h"

namespace {

using terminal::geometry;
using terminal::line_caps;
using terminal::line_view;
using terminal::spot;

using testing_support::bare_caps;
using testing_support::full_caps;
using testing_support::sparse_caps;

// full_at_once: every sequence, but said to wrap at once (TERM=ansi), while
// the terminal may in truth wait for the next character as most do. row:
// nothing at all, and the editor keeps the line to its row.
// no_clears: every move, the late wrap, but no clearing sequence, so
// blanks are written with spaces.
enum class term { full, sparse, bare, full_at_once, row, no_clears };

line_caps caps_of(term t) {
  switch (t) {
    case term::full: return full_caps();
    case term::sparse: return sparse_caps();
    case term::no_clears: {
      line_caps c = full_caps();
      c.clear_eol[0] = c.clear_eos[0] = '\0';
      return c;
    }
    case term::full_at_once: {
      line_caps c = full_caps();
      c.late_wrap = false;
      return c;
    }
    default: return bare_caps();
  }
}

// Steps, one letter each: a printable byte is typed; '<' Left, '>' Right,
// 'H' Home, 'E' End, 'B' Backspace, 'D' Delete, 'W' the word before, 'K' to
// the end (^K), 'L' drawn again on this row (as after a stop), 'N' Enter;
// 'w' types a wide character (U+6F22), 'm' a combining acute accent.
void apply(line_view& v, char k) {
  static const unsigned char wide[] = {0xE6, 0xBC, 0xA2}, mark[] = {0xCC, 0x81};
  switch (k) {
    case 'K': v.erase(v.cur, v.text.size()); break;
    case 'L': v.redraw_here(false, v.g); break;
    case 'N': v.finish("\r\n"); break;
    case 'w': v.insert(wide, 3); break;
    case 'm': v.insert(mark, 2); break;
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
    // ^K: the rest of the row cleared.
    {"kill_to_end", term::full, 80, 10, "123<<", 'K', "\033[K", {0, 11, false}},
    // A wide character takes two cells, a combining mark none: Left goes
    // back over the whole of either.
    {"left_over_wide", term::full, 80, 10, "1w2<", '<', "\b\b", {0, 11, false}},
    {"left_over_combined", term::full, 80, 10, "1em2<", '<', "\b", {0, 11, false}},
    {"backspace_over_wide", term::full, 80, 10, "1w", 'B', "\b\b\033[K", {0, 11, false}},
    // A wide character that finds one column left goes to the next row whole.
    {"wide_at_the_edge", term::full, 20, 19, "", 'w', "\xe6\xbc\xa2", {1, 2, false}},
    // Said to wrap at once, the terminal may still wait in the last column:
    // before the move up, a space at the next row's start settles it.
    {"left_from_a_wrap_said_at_once", term::full_at_once, 20, 18, "12", '<',
     " \r\033[1A\033[20G", {0, 19, false}},
    {"right_over_a_wrap_said_at_once", term::full_at_once, 20, 18, "123<<", '>', "\033[1B\r",
     {1, 0, false}},
    // The prompt filled its row, a key was typed and taken out: Enter finds
    // the cursor on the next row already, and adds no blank row.
    {"enter_after_a_filled_prompt_row", term::full, 20, 20, "5B", 'N', "\r", {1, 0, false}},
    {"enter_at_a_filled_prompt_row", term::full, 20, 20, "", 'N', "\r\n", {1, 0, false}},
    // Enter onto a row filled exactly: the pending wrap ends it.
    {"enter_onto_a_filled_row", term::full, 20, 16, "1234H", 'N', "\033[20G4\r\n", {1, 0, false}},
    // Drawn again on this row (after a stop): from the row's start, no
    // clear from there.
    {"redraw_on_this_row", term::full, 80, 0, "12<", 'L', "\r12\033[J\b", {0, 1, false}},
    // Late wrap and every move, but no clear: blanks written with spaces
    // take the whole of a line that ended at a pending wrap, also across
    // the wrap, and the cursor comes back by a known start.
    {"no_clears_backspace_at_a_pending_wrap", term::no_clears, 20, 18, "12", 'B',
     "\r\033[20G \r\033[20G", {0, 19, false}},
    {"no_clears_kill_to_a_pending_wrap", term::no_clears, 20, 16, "1234<<<", 'K',
     "   \r\033[18G", {0, 17, false}},
    {"no_clears_kill_across_the_wrap", term::no_clears, 20, 18, "123<<", 'K',
     "  \033[1A\033[20G", {0, 19, false}},
    // Kept to one row of 10 columns from column 4: five cells show, the last
    // column never written; the window moves half its width on at an edge.
    {"row_fills", term::row, 10, 4, "1234", '5', "5", {0, 9, false}},
    {"row_scrolls_on", term::row, 10, 4, "12345", '6', "\b\b\b\b\b456  \b\b", {0, 7, false}},
    {"row_scrolls_back", term::row, 10, 4, "123456", 'H', "\b\b\b12345\b\b\b\b\b", {0, 4, false}},
    {"row_insert_mid", term::row, 10, 4, "13<", '2', "23\b", {0, 6, false}},
    {"row_wide", term::row, 10, 4, "1w2<", '<', "\b\b", {0, 5, false}},
    // Left past the window's left edge: half a window back.
    {"row_scrolls_left", term::row, 10, 4, "1234567<<<<", '<', "12345\b\b\b", {0, 6, false}},
    // A tab right after a key that filled the row: with the wrap pending it
    // is nothing, the cursor still waiting there; the next key starts the
    // next row.
    {"tab_after_a_filled_row", term::full, 20, 18, "12", '\t', "", {0, 19, true}},
    {"key_after_that_tab", term::full, 20, 18, "12\t", '3', "3", {1, 1, false}},
    // Left past the left edge of a line longer than three windows: half a
    // window back, not the line's start.
    {"row_scrolls_left_half_a_window", term::row, 10, 4, "1234567890abcdefgh<<<", '<',
     "cdefg\b\b\b", {0, 6, false}},
    // Typing on in the middle with the cursor at the window's last cell:
    // the character pushed past its edge is the one under the cursor, so
    // the window moves on to show it (the cursor never over a hidden one).
    {"row_types_at_the_last_column", term::row, 10, 4, "12345<", 'x', "\b\b\b\b34x5 \b\b",
     {0, 7, false}},
    // Backspace at the line's end on the window's left edge: the hidden
    // text comes back before the window would show nothing.
    {"row_backspace_at_the_left_edge", term::row, 20, 16, "12345678B", 'B', "\b6", {0, 17, false}},
    // A move of the window leaves only the prompt and the line: a tab whose
    // tail ends the line is blanks over whatever stood there.
    {"row_tab_ending_the_line", term::row, 24, 16, "1234567890abcdefHK56", '\t', "\b\b    ",
     {0, 20, false}},
};

class LineViewStep : public testing::TestWithParam<step_case> {};

TEST_P(LineViewStep, SendsExactlyTheBytesThatKeepThePicture) {
  const step_case& c = GetParam();
  line_caps caps = caps_of(c.t);
  line_view v;
  v.caps = &caps;
  v.g = geometry{c.width, caps.wraps, caps.late_wrap, false};
  // A terminal that cannot move: bare, laid out as if nothing wrapped;
  // row, as the editor lays out for such a terminal.
  if (c.t == term::bare) v.g.width = 1 << 20;
  if (c.t == term::row) v.g.mode = terminal::layout::one_row;
  v.start = spot{0, c.start_col, false};
  // A prompt that filled its row: the cursor waits in its last column.
  if (c.start_col >= c.width) v.start = spot{0, c.width - 1, true};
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

// The number prompt at 20 columns with "123456" typed after it, as a
// resize to 10 columns finds it. rows_known and above say what is known of
// the screen's rows.
class LineViewRedraw : public testing::Test {
 protected:
  void type_at_the_prompt(bool rows_known, int above) {
    v.caps = &caps;
    v.g = geometry{20, true, true, false};
    v.prompt = kPrompt;
    v.prompt_len = sizeof kPrompt - 1;
    v.start = spot{0, 16, false};
    v.rows_known = rows_known;
    v.above = above;
    ASSERT_TRUE(v.lay_out());
    v.place = v.start;
    for (char k : std::string("123456")) apply(v, k);
    v.out.clear();
    v.redraw_here(true, geometry{10, true, true, false});
  }
  std::string sent() const { return std::string(v.out.data(), v.out.size()); }

  static constexpr char kPrompt[] = "Enter a number :";
  line_caps caps = full_caps();
  line_view v;
};

// A resize redraw starts as many rows up as the cursor stands below the
// line's start (where the rows on the screen are not known), writes the
// prompt and line again and clears what is below their end: never a clear
// from the row's start, which may be the screen's home.
TEST_F(LineViewRedraw, AfterAResizeStartsFromTheLinesFirstRow) {
  type_at_the_prompt(false, 0);
  // At 10 columns the prompt takes one row and six, the digits a third.
  EXPECT_EQ(sent(), std::string("\033[2A\r") + kPrompt + "123456\033[J");
  EXPECT_EQ(v.place, (spot{2, 2, false}));
}

// With the screen's rows known, a resize redraw goes no higher than the top
// row: the line's first rows, which the terminal has moved off the screen
// when it laid the line out again, stay as they are.
TEST_F(LineViewRedraw, AfterAResizeGoesNoHigherThanTheScreen) {
  type_at_the_prompt(true, 0);  // the line starts on the top row
  // The cursor's row was the screen's second; at 10 columns it is the
  // line's third, so the second row of the new picture is drawn first.
  EXPECT_EQ(sent(), "\033[1A\rmber :123456\033[J");
  EXPECT_EQ(v.place, (spot{2, 2, false}));
}

// ^L over a line that wraps (the prompt and "123456" at 20 columns, the
// cursor on the line's second row): drawn again from the line's first row,
// once, what was below cleared; from the screen's top row when the line's
// first row has scrolled off it.
TEST_F(LineViewRedraw, CtrlLStartsFromTheLinesFirstRowOrTheScreensTop) {
  const struct {
    int above;  // the screen rows above the line's first row
    std::string sent;
  } cases[] = {
      {5, std::string("\033[1A\r") + kPrompt + "123456\033[J"},
      {-1, "\r56\033[J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.above);
    v = line_view{};
    v.caps = &caps;
    v.g = geometry{20, true, true, false};
    v.prompt = kPrompt;
    v.prompt_len = sizeof kPrompt - 1;
    v.start = spot{0, 16, false};
    v.rows_known = true;
    v.above = c.above;
    ASSERT_TRUE(v.lay_out());
    v.place = v.start;
    for (char k : std::string("123456")) apply(v, k);
    v.out.clear();
    v.redraw_line();
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(v.place, (spot{1, 2, false}));
    EXPECT_EQ(v.screen_row(), c.above + 1) << "the rows above known as before";
  }
}

}  // namespace
