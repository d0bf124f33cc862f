// SPDX-License-Identifier: MIT
// The terminal layer without a terminal: sessions replayed on a recorded
// port, each a table row of what the user sends and when, the exact bytes
// the layer writes (one write between bars) and what the reads hand over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "terminal/session.h"
#include "tests/terminal/recorded_port.h"

namespace {

using testing_support::arrival;
using testing_support::at;
using testing_support::continue_at;
using testing_support::interrupt_at;
using testing_support::recorded_port;
using testing_support::resize_at;

std::string joined(const std::vector<std::string>& parts) {
  std::string s;
  for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "|" : "") + parts[i];
  return s;
}

// The dialogue's shape: the screen cleared, then before each line its
// prompt written by the program, then the line read. The reads' results,
// each followed by a bar: the bytes handed over, or <0> at the end of
// input, <-2> for the interrupt.
std::string read_lines(recorded_port& p, terminal::terminal_session& s, const char* prompt) {
  terminal::terminal_cleared(s);
  std::string got;
  for (int i = 0; i < 6; ++i) {
    terminal::terminal_wrote(s, prompt, std::strlen(prompt), p.size());
    char buf[512];
    long r = terminal::terminal_read_line(s, p, buf, sizeof buf);
    if (r <= 0) return got + "<" + std::to_string(r) + ">";
    got += std::string(buf, static_cast<std::size_t>(r)) + "|";
  }
  return got;
}

struct line_case {
  const char* name;
  int width;
  const char* prompt;
  std::vector<arrival> input;
  const char* writes;  // each write, between bars
  const char* lines;   // read_lines' result
  bool bare = false;   // a terminal with no sequences: the line kept to its row
};

const line_case kLines[] = {
    // Typed by hand, one echo per key; a paste, one echo for the burst.
    {"by_hand",
     80,
     "Enter max:",
     {at(0, "1"), at(100, "2"), at(200, "\r")},
     "1|2|\r\n",
     "12\r\n|<0>"},
    {"pasted", 80, "Enter max:", {at(0, "12\r")}, "12\r\n", "12\r\n|<0>"},
    // Keys typed ahead of a prompt are echoed only after it, with the line
    // they answer.
    {"typed_ahead", 80, "> ", {at(0, "1\r2\r")}, "1\r\n|2\r\n", "1\r\n|2\r\n|<0>"},
    // CR LF together is one Enter; an LF that comes later is an Enter of
    // its own.
    {"cr_lf_together", 80, "> ", {at(0, "1\r\n2\r")}, "1\r\n|2\r\n", "1\r\n|2\r\n|<0>"},
    {"cr_then_lf", 80, "> ", {at(0, "1\r"), at(100, "\n")}, "1\r\n|\r\n", "1\r\n|\r\n|<0>"},
    // Left, Backspace, Delete, Home, End and the kills.
    {"left_backspace",
     80,
     "> ",
     {at(0, "123"), at(100, "\x1b[D"), at(200, "\x7f"), at(300, "\r")},
     "123|\b|\b3\033[K\b|3\r\n",
     "13\r\n|<0>"},
    {"home_delete_end",
     80,
     "> ",
     {at(0, "123\x1b[H\x1b[3~\x1b[F4\r")},
     "123\b\b\b23\033[K\b\b234\r\n",
     "234\r\n|<0>"},
    {"word_home_end",
     80,
     "> ",
     {at(0, "ab cd\x17x\x01y\x05z\x02\r")},
     "ab cd\b\b\033[Kx\b\b\b\byab x\b\b\b\bab xz^B\r\n",
     "yab xz\x02\r\n|<0>"},
    {"kills",
     80,
     "> ",
     {at(0, "12345\x1b[D\x1b[D\x0b\x1b[D\x15\r")},
     "12345\b\b\033[K\b\b\b3\033[K\b3\r\n",
     "3\r\n|<0>"},
    // ^D: the end of input on an empty line; else the line as it stands.
    {"eof_empty", 80, "> ", {at(0, "\x04")}, "", "<0>"},
    {"eof_with_text", 80, "> ", {at(0, "12\x04")}, "12", "12|<0>"},
    // ^D on a character deletes it, as Delete does: what is read is what
    // the row shows.
    {"eof_on_a_character",
     80,
     "> ",
     {at(0,
         "45\x1b[H\x04"
         "1\r")},
     "45\b\b5\033[K\b15\b5\r\n",
     "15\r\n|<0>"},
    {"eof_on_the_last_character",
     80,
     "> ",
     {at(0, "45\x1b[D\x04"), at(100, "\r")},
     "45\b\033[K|\r\n",
     "4\r\n|<0>"},
    // lnext: the next key enters the line as it is, shown as ^ and a letter.
    {"lnext", 80, "> ", {at(0, "\x16\x01\x16\x1b\r")}, "^A^[\r\n", "\x01\x1b\r\n|<0>"},
    // History: Up recalls the lines before; Down comes back to the draft.
    {"recall",
     80,
     "> ",
     {at(0, "12\r"), at(100, "34\r"), at(200, "5\x1b[A\x1b[A\x1b[B\x1b[B\r")},
     "12\r\n|34\r\n|5\b34\b\b12\b\b34\b\b5\033[K\r\n",
     "12\r\n|34\r\n|5\r\n|<0>"},
    // An edit made to a recalled line stays while Up and Down move on,
    // until Enter; the history keeps the lines as they were entered.
    {"recall_keeps_an_edit",
     80,
     "> ",
     {at(0, "11\r22\r"),
      at(100,
         "\x1b[A"
         "3\x1b[A\x1b[B"),
      at(200, "\r"), at(300, "\x1b[A\x1b[A\x1b[A\r")},
     "11\r\n|22\r\n|223\b\b\b11\033[K\b\b223|\r\n|223\b\033[K\b\b11\r\n",
     "11\r\n|22\r\n|223\r\n|11\r\n|<0>"},
    // Typing around characters of more than one byte: before a character
    // whose last byte is 0xBF, not into it; a character and a key in the
    // middle, the cursor after the key; Right over a character with two
    // combining marks; a recalled line sharing only a character's first
    // byte with the line shown, drawn again from that character's start.
    {"key_before_a_character_ending_in_bf",
     80,
     "> ",
     {at(0, "\xc2\xbf\x1b[Dx"), at(100, "\r")},
     "\xc2\xbf\bx\xc2\xbf\b|\xc2\xbf\r\n",
     "x\xc2\xbf\r\n|<0>"},
    {"character_then_key_in_the_middle",
     80,
     "> ",
     {at(0, "ab\x1b[D\xc3\xa9x"), at(100, "\r")},
     "ab\b\xc3\xa9"
     "b\bxb\b|b\r\n",
     "a\xc3\xa9xb\r\n|<0>"},
    {"right_over_two_marks",
     80,
     "> ",
     {at(0, "e\xcc\x81\xcc\x81\x1b[H\x1b[Cx"), at(100, "\r")},
     "e\xcc\x81\xcc\x81\be\xcc\x81\xcc\x81x|\r\n",
     "e\xcc\x81\xcc\x81x\r\n|<0>"},
    {"recall_over_a_shared_first_byte",
     80,
     "> ",
     {at(0, "\xc3\xa9\r"), at(100, "\xc3\xa8"), at(200, "\x1b[A"), at(300, "\r")},
     "\xc3\xa9\r\n|\xc3\xa8|\b\xc3\xa9|\r\n",
     "\xc3\xa9\r\n|\xc3\xa9\r\n|<0>"},
    // ^L over a line that wraps: from the line's first row, once.
    {"redraw_a_wrapped_line",
     20,
     "Enter a number :",
     {at(0, "123456"), at(100, "\x0c"), at(200, "\r")},
     "123456|\033[1A\rEnter a number :123456\033[J|\r\n",
     "123456\r\n|<0>"},
    {"redraw_one_row",
     80,
     "> ",
     {at(0, "12"), at(100, "\x0c"), at(200, "\r")},
     "12|\r> 12\033[J|\r\n",
     "12\r\n|<0>"},
    // A window narrowed to exactly the prompt's end between the prompt and
    // the first key: the prompt drawn again at that width, the line then
    // starting on the next row.
    {"narrowed_to_the_prompts_end",
     20,
     "Enter a number :",
     {resize_at(0, 16), at(100, "12"), at(200, "\r")},
     "\rEnter a number :12|\r\n",
     "12\r\n|<0>"},
    // Kept to one row narrower than the prompt, ^L draws the prompt's tail
    // on that row again, not the whole prompt the terminal wrapped.
    {"row_redraw_under_a_wrapped_prompt",
     10,
     "Enter a number :",
     {at(0, "12"), at(100, "\x0c"), at(200, "\r")},
     "12|\rmber :12 \b|\r\n",
     "12\r\n|<0>",
     true},
    // Kept to one row with exactly the two cells it needs after the
    // prompt: the line stays on that row, and ^L draws it after the prompt.
    {"row_with_two_cells_after_the_prompt",
     5,
     "> ",
     {at(0, "1"), at(100, "\x0c"), at(200, "\r")},
     "1|\r> 1 \b|\r\n",
     "1\r\n|<0>",
     true},
    // Escape alone does nothing; a key that comes after the sequence wait
    // is a key of its own; one sent with it is Alt with that key.
    {"escape_then_late_key",
     80,
     "> ",
     {at(0, "\x1b"), at(600, "x"), at(700, "\r")},
     "x|\r\n",
     "x\r\n|<0>"},
    {"alt_key", 80, "> ", {at(0, "a\x1bx"), at(100, "\r")}, "a|\r\n", "a\r\n|<0>"},
    // A typed tab is echoed as a tab, which the terminal takes to its stop.
    {"tab_echoed_as_a_tab",
     80,
     "Enter a number :",
     {at(0, "1\t2"), at(100, "\r")},
     "1\t2|\r\n",
     "1\t2\r\n|<0>"},
    // A sequence split over two bursts is still one key while its rest
    // comes within the sequence wait; a stalled one is dropped, and what
    // comes after it is typing.
    {"split_sequence",
     80,
     "> ",
     {at(0, "ab"), at(100, "\x1b"), at(400, "[D"), at(500, "c\r")},
     "ab|\b|cb\bb\r\n",
     "acb\r\n|<0>"},
    {"split_after_bracket",
     80,
     "> ",
     {at(0, "ab\x1b["), at(300, "D"), at(400, "c\r")},
     "ab|\b|cb\bb\r\n",
     "acb\r\n|<0>"},
    {"stalled_sequence", 80, "> ", {at(0, "\x1b["), at(1000, "D\r")}, "D\r\n", "D\r\n|<0>"},
    // A resize in the middle of a key's sequence: the rest of it is still
    // the key (Left), not text, and the line is drawn for the width after.
    {"resize_in_a_keys_sequence", 20, "> ", {at(0, "12\x1b"), resize_at(100, 10), at(200, "[D3\r")},
     "12|\r> 12\033[J\b32\b2\r\n", "132\r\n|<0>"},
    // Wide characters: two cells each; one that finds a single column
    // left goes to the next row whole; Backspace takes the whole of it.
    {"wide_fills_the_row",
     10,
     "> ",
     {at(0, "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97"), at(100, "\x7f"), at(200, "\r")},
     "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97|\r\033[9G\033[K|\r\n",
     "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\r\n|<0>"},
    {"wide_goes_on_whole",
     9,
     "> ",
     {at(0, "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97"), at(100, "\x7f"), at(200, "\r")},
     "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97|\033[1A\033[9G\033[J|\r\n",
     "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\r\n|<0>"},
    // The console's interrupt: shown, and the read ends.
    {"interrupt_char", 80, "> ", {at(0, "12\x03")}, "12^C\r\n", "<-2>"},
    {"interrupt_event", 80, "> ", {at(0, "12"), interrupt_at(100)}, "12|^C\r\n", "<-2>"},
    // With the cursor inside the line, ^C is shown at its end, not over its
    // tail.
    {"interrupt_char_inside", 80, "> ", {at(0, "12\x1b[D\x03")}, "12\b2^C\r\n", "<-2>"},
    {"interrupt_event_inside",
     80,
     "> ",
     {at(0, "12\x1b[D"), interrupt_at(100)},
     "12\b|2^C\r\n",
     "<-2>"},
    // A resize while a line is typed: the cursor's row drawn again at the
    // new width; a continue: the prompt and the line again on this row.
    {"resize",
     20,
     "Enter a number :",
     {at(0, "123456"), resize_at(100, 10), at(200, "\r")},
     "123456|\033[1A\rmber :123456\033[J|\r\n",
     "123456\r\n|<0>"},
    {"continue",
     80,
     "> ",
     {at(0, "12"), continue_at(100), at(200, "3\r")},
     "12|\r> 12\033[J|3\r\n",
     "123\r\n|<0>"},
    {"resize_same_width",
     80,
     "> ",
     {at(0, "12"), resize_at(100, 80), at(200, "3\r")},
     "12|3\r\n",
     "123\r\n|<0>"},
    // In the middle of a burst (a paste, its rest still queued): after a
    // resize the echo so far goes out first and the cursor's row is drawn
    // for the new width; after a continue the unwritten echo is dropped
    // and the line drawn whole, so nothing is lost or written twice.
    {"resize_in_a_burst",
     20,
     "> ",
     {at(0, "abcdefghijklmnopqrstuvwxy"), resize_at(0, 10), at(0, "z\r")},
     "abcdefghijklmnopqrstuvwxy|\033[1A\rijklmnopqrstuvwxy\033[Jz\r\n",
     "abcdefghijklmnopqrstuvwxyz\r\n|<0>"},
    {"continue_in_a_burst",
     20,
     "> ",
     {at(0, "abc"), continue_at(0), at(0, "def\r")},
     "\r> abc\033[Jdef\r\n",
     "abcdef\r\n|<0>"},
    // The window's height shrunk to two rows under a line of three: the
    // terminal keeps the cursor on its bottom row, the line's first row
    // going to its history, so ^L draws from the screen's top row.
    {"height_shrunk_below_the_line",
     20,
     "> ",
     {at(0, "1\r2\r3\r"), at(100, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
      resize_at(200, 20, 2), at(300, "\x0c"), at(400, "\r")},
     "1\r\n|2\r\n|3\r\n|abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz|"
     "\033[1A\rstuvwxyzabcdefghijklmnopqrstuvwxyz\033[J|\r\n",
     "1\r\n|2\r\n|3\r\n|abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\r\n|<0>"},
    // Redraws in a row, each counting the rows above the line anew: a
    // narrowing that puts the line's first row off the top, then ^L from
    // the top row; a widening that brings it back, drawn from the prompt;
    // the next line after a redraw, its ^L from that line's own first row.
    {"resize_then_redraw",
     20,
     "> ",
     {at(0, "abcdefghijklmnopqrstuvwxyz"), resize_at(100, 10), at(200, "\x0c"), at(300, "\r")},
     "abcdefghijklmnopqrstuvwxyz|\033[1A\rijklmnopqrstuvwxyz\033[J|\033[1A\rijklmnopqrstuvwxyz\033["
     "J|\r\n",
     "abcdefghijklmnopqrstuvwxyz\r\n|<0>"},
    {"two_resizes",
     20,
     "> ",
     {at(0, "abcdefghijklmnopqrstuvwxyz"), resize_at(100, 10), resize_at(200, 15), at(300, "\r")},
     "abcdefghijklmnopqrstuvwxyz|\033[1A\rijklmnopqrstuvwxyz\033[J|"
     "\033[1A\r> abcdefghijklmnopqrstuvwxyz\033[J|\r\n",
     "abcdefghijklmnopqrstuvwxyz\r\n|<0>"},
    {"the_next_line_after_a_redraw",
     20,
     "> ",
     {at(0, "abcdefghijklmnopqrstuvwxyz"), resize_at(100, 10), at(200, "\r"),
      at(300, "abcdefghijklmnopqrstuvwxyz\x0c"), at(400, "\r")},
     "abcdefghijklmnopqrstuvwxyz|\033[1A\rijklmnopqrstuvwxyz\033[J|\r\n|"
     "abcdefghijklmnopqrstuvwxyz\033[2A\r> abcdefghijklmnopqrstuvwxyz\033[J|\r\n",
     "abcdefghijklmnopqrstuvwxyz\r\n|abcdefghijklmnopqrstuvwxyz\r\n|<0>"},
    // A prompt that fills its row exactly: ^L draws it again, the line
    // then on the next row, also once a key typed there was taken out
    // (the next key then on that row, not one lower); the same after a
    // resize to that width in the middle of a line.
    {"redraw_after_a_prompt_that_fills_its_row",
     16,
     "Enter a number :",
     {at(0, "12"), at(100, "\x0c"), at(200, "\r")},
     "12|\033[1A\rEnter a number :12\033[J|\r\n",
     "12\r\n|<0>"},
    {"redraw_after_a_key_taken_out_there",
     16,
     "Enter a number :",
     {at(0, "5"), at(100, "\x7f"), at(200, "\x0c"), at(300, "7\r")},
     "5|\b\033[J|\033[1A\rEnter a number :|7\r\n",
     "7\r\n|<0>"},
    {"resized_to_the_prompts_width",
     20,
     "Enter max:",
     {at(0, "1\r"), at(100, "1234567"), resize_at(200, 10), at(300, "\r")},
     "1\r\n|1234567|\033[1A\rEnter max:1234567\033[J|\r\n",
     "1\r\n|1234567\r\n|<0>"},
    // The line starting at the window's edge, the prompt having filled the
    // row: the moves stay on the line's row (column 2 is the second cell).
    {"started_at_the_windows_edge",
     16,
     "Enter a number :",
     {at(0, "12"), at(100, "\x7f"), at(200, "\x1b[D"), at(300, "\r")},
     "12|\b\033[K|\b|\033[2G\r\n",
     "1\r\n|<0>"},
    // Resized while stopped, then brought forward: the line drawn from the
    // row the shell left the cursor on, at the new width, never from rows
    // above it (the shell's own lines).
    {"continued_after_a_resize",
     20,
     "> ",
     {at(0, "abcdefghijklmnopqrstuvwxyz\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D"), resize_at(100, 10),
      continue_at(100), at(200, "\r")},
     "abcdefghijklmnopqrstuvwxyz\b\b\b\b\b|\r> "
     "abcdefghijklmnopqrstuvwxyz\033[J\b\b\b\b\b|vwxyz\r\n",
     "abcdefghijklmnopqrstuvwxyz\r\n|<0>"},
    // Kept to its row (seven cells from column 2): the character under the
    // cursor always shows, so the seventh Right moves the window on rather
    // than standing in the last column over a hidden letter.
    {"row_right_to_the_windows_edge",
     10,
     "> ",
     {at(0, "abcdefghij"), at(100, "\x1b[H\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C"), at(200, "\x1b[C"),
      at(300, "\r")},
     "abcdefg\b\b\b\b\b\b\befgh   \b\b\bij|\b\b\b\b\b\babcdefg\b\b\b\b\b\b\babcdef|"
     "\b\b\b\b\b\bdefghij\b\b\b|hij\r\n",
     "abcdefghij\r\n|<0>",
     true},
    // A byte that continues no character (Latin-1 sent to a UTF-8 line) is
    // a character of one cell, drawn as the replacement character (which
    // every terminal shows in one cell): Backspace takes it alone, and the
    // cursor steps over it as over any other; the line read has the byte.
    {"a_byte_that_continues_nothing",
     80,
     "> ",
     {at(0, "B\x80"), at(100, "\x7f"), at(200, "\r")},
     "B\xef\xbf\xbd|\b\033[K|\r\n",
     "B\r\n|<0>"},
    {"bytes_that_continue_nothing_after_a_character",
     80,
     "> ",
     {at(0, "\xc3\xa9\x80\x80"), at(100, "\x7f"), at(200, "\x1b[Dx\r")},
     "\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd|\b\033[K|\bx\xef\xbf\xbd\b\xef\xbf\xbd\r\n",
     "\xc3\xa9x\x80\r\n|<0>"},
    {"row_a_byte_that_continues_nothing",
     10,
     "> ",
     {at(0, "B\x80"), at(100, "\r")},
     "B\xef\xbf\xbd|\r\n",
     "B\x80\r\n|<0>",
     true},
};

class Session : public testing::TestWithParam<line_case> {};

TEST_P(Session, WritesExactlyAndHandsOverTheLines) {
  const line_case& c = GetParam();
  recorded_port p(c.input, c.width, c.bare ? testing_support::bare_caps() : testing_support::full_caps());
  if (c.bare) {
    // As a console lays the line out on such a terminal: kept to its row.
    p.window.mode = terminal::layout::one_row;
  }
  terminal::terminal_session s;
  std::string lines = read_lines(p, s, c.prompt);
  EXPECT_EQ(joined(p.writes), c.writes) << testing::PrintToString(joined(p.writes));
  EXPECT_EQ(lines, c.lines) << testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Lines, Session, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<line_case>& i) { return i.param.name; });

// The end of input is for good: after ^D on an empty line, also right
// after a line handed over without its end, every read ends at once, and
// no key after it is taken in or echoed.
TEST(SessionEnd, EveryReadAfterTheEndEndsAtOnce) {
  struct {
    const char* typed;
    const char* reads;
    const char* written;
  } cases[] = {
      {"12\x04\x04" "5\r", "12|<0>|<0>|<0>|", "12"},
      {"\x04" "5\r", "<0>|<0>|<0>|<0>|", ""},
      // Typed on after a hand-over, the text continues the number.
      {"1\x04" "2\r", "1|2\r\n|<0>|<0>|", "12\r\n"},
  };
  for (const auto& c : cases) {
    recorded_port p({at(0, c.typed)}, 80);
    terminal::terminal_session s;
    terminal::terminal_cleared(s);
    std::string got;
    for (int i = 0; i < 4; ++i) {
      char buf[512];
      long r = terminal::terminal_read_line(s, p, buf, sizeof buf);
      got += r > 0 ? std::string(buf, static_cast<std::size_t>(r)) : "<" + std::to_string(r) + ">";
      got += "|";
    }
    EXPECT_EQ(got, c.reads) << testing::PrintToString(c.typed);
    EXPECT_EQ(p.written(), c.written) << testing::PrintToString(c.typed);
  }
}

// The terminal's own editing characters count, printable ones too; one
// that is off matches nothing, and the layer's own keys stay.
TEST(SessionSettings, TheTerminalsEditingCharactersEditTheLine) {
  struct {
    int erase, kill, eof;
    const char* typed;
    const char* lines;
  } cases[] = {
      {'#', '@', 0x04, "12#3\r", "13\r\n|<0>"},
      {'#', '@', 0x04, "12@3\r", "3\r\n|<0>"},
      {'#', '@', 'q', "12q", "12|<0>"},
      {-1, -1, -1, "12#\x7f\x15\x04", "<0>"},
      {-1, -1, -1, "12#\x7f\r", "12\r\n|<0>"},
  };
  for (const auto& c : cases) {
    recorded_port p({at(0, c.typed)}, 80);
    p.editing.erase = c.erase;
    p.editing.kill = c.kill;
    p.editing.eof = c.eof;
    terminal::terminal_session s;
    EXPECT_EQ(read_lines(p, s, "> "), c.lines) << testing::PrintToString(c.typed);
  }
}

// What the terminal is, given by the port: Enter as LF alone where its
// output adds the CR; a terminal that cannot move up or to a column keeps
// the line within the row it starts on, scrolled sideways.
TEST(SessionTerminals, TheLineIsDrawnForTheTerminalThePortDescribes) {
  recorded_port lf({at(0, "12\r")}, 80);
  lf.window.lf_returns = true;
  terminal::terminal_session s;
  EXPECT_EQ(read_lines(lf, s, "> "), "12\r\n|<0>");
  EXPECT_EQ(lf.written(), "12\n");

  recorded_port row({at(0, "123456789"), at(100, "\r")}, 10, testing_support::bare_caps());
  row.window.mode = terminal::layout::one_row;
  terminal::terminal_session t;
  EXPECT_EQ(read_lines(row, t, "> "), "123456789\r\n|<0>");
  // Seven cells from column 2, the last column never written: the eighth
  // digit moves the window half its width on.
  EXPECT_EQ(joined(row.writes), "1234567\b\b\b\b\b\b\b5678   \b\b\b9|\r\n");
}

// The key wait: the key's first byte, Escape alone (27) once the escape
// wait is over, a key of its own after it when it comes later; a sequence
// or an Alt combination as a key with no character. Two keys are taken
// from each exchange, so what was kept shows in the second.
TEST(SessionKeyWait, EachKeyIsTakenWholeOnItsTimes) {
  using platform::console_key;
  struct {
    std::vector<arrival> input;
    const char* keys;
  } cases[] = {
      {{at(0, "ab")}, "a b"},
      {{at(0, "\xc3\xa9")}, "\xc3 end"},
      // A character's bytes split over two bursts: still one key, nothing
      // of it left over.
      {{at(0, "\xc3"), at(50, "\xa9")}, "\xc3 end"},
      {{at(0, "\xe6\xbc"), at(50, "\xa2")}, "\xe6 end"},
      {{at(0, "\x1b")}, "\x1b end"},
      {{at(0, "\x1b"), at(50, "[A"), at(60, "x")}, "key x"},
      {{at(0, "\x1b"), at(150, "[A")}, "\x1b ["},
      {{at(0, "\x1bx"), at(10, "y")}, "key y"},
      {{at(0, "\x1b\x1b")}, "\x1b end"},
      {{at(0, "\x1b[1;5A"), at(10, "3")}, "key 3"},
      {{}, "end end"},
  };
  for (const auto& c : cases) {
    recorded_port p(c.input, 80);
    terminal::terminal_session s;
    std::string got;
    for (int i = 0; i < 2; ++i) {
      console_key k = terminal::terminal_read_key(s, p);
      got += i ? " " : "";
      if (k.kind == console_key::character) got += static_cast<char>(k.byte);
      else got += k.kind == console_key::ended ? "end" : "key";
    }
    EXPECT_EQ(got, c.keys);
    EXPECT_EQ(p.written(), "");
  }
}

// Keys typed ahead in one burst with the last line are kept for the key
// wait, the one read after Enter among them; none of them is echoed.
TEST(SessionKeyWait, KeysTypedAheadOfTheWaitAreKept) {
  for (const char* burst : {"1\rk", "1\r\nk"}) {
    recorded_port p({at(0, burst)}, 80);
    terminal::terminal_session s;
    char buf[16];
    ASSERT_EQ(terminal::terminal_read_line(s, p, buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), "1\r\n");
    platform::console_key k = terminal::terminal_read_key(s, p);
    EXPECT_EQ(k.kind, platform::console_key::character);
    EXPECT_EQ(k.byte, 'k');
    EXPECT_EQ(p.written(), "1\r\n");
  }
}

// A resize or a continue during the key wait draws the result's row
// again, as the terminal then shows it: after a narrowing from the row the
// result now starts on, as far up as the screen goes.
TEST(SessionKeyWait, TheResultIsDrawnAgainAfterAResizeOrAContinue) {
  struct {
    const char* shown;  // since the screen was cleared
    std::vector<arrival> input;
    const char* writes;
    int width = 20;
  } cases[] = {
      {"1\r\nAverage=12", {resize_at(10, 8), at(20, "k")}, "\033[1A\rAverage=12\033[J"},
      {"Average=12", {resize_at(10, 8), at(20, "k")}, "\r12\033[J"},
      {"1\r\nAverage=12", {continue_at(10), at(20, "k")}, "\rAverage=12\033[J"},
      {"1\r\nAverage=12", {resize_at(10, 20), at(20, "k")}, ""},
      // Resized while stopped: drawn from the row the shell left the
      // cursor on, not from rows up at the new width.
      {"1\r\nAverage=12", {resize_at(10, 8), continue_at(10), at(20, "k")}, "\rAverage=12\033[J"},
      // A mean that ends at the right edge: drawn again whole, the cursor
      // left after it each time, not moved down a row.
      {"1\r\nAverage=20", {continue_at(10), continue_at(20), at(30, "k")}, "\rAverage=20|\rAverage=20", 10},
  };
  for (const auto& c : cases) {
    recorded_port p(c.input, c.width);
    terminal::terminal_session s;
    terminal::terminal_cleared(s);
    terminal::terminal_wrote(s, c.shown, std::strlen(c.shown), p.size());
    platform::console_key k = terminal::terminal_read_key(s, p);
    EXPECT_EQ(k.byte, 'k');
    EXPECT_EQ(joined(p.writes), c.writes) << testing::PrintToString(joined(p.writes));
  }
}

}  // namespace
