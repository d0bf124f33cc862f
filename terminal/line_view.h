// SPDX-License-Identifier: MIT
// The line being edited and its picture on the screen. Every step adds the
// bytes that bring the screen in line to `out`, which the line editor writes
// once per burst of keys.
//
// The picture is laid out from the cursor place where the line began, with
// the terminal's width and wrapping rule (cursor.h): a control byte shows
// as two cells (^Z), a character as many as it takes (width.h: two for a
// wide one, none for a combining mark), a byte that continues no
// character as the replacement character, a tab reaches the next stop.
// Within one row the cursor moves one column left at a time, or over the
// text again to the right; across rows it goes up or down and then to its
// column, never starting from a pending wrap, where terminals disagree
// about what a move does. A terminal said to wrap at once may in truth wait
// for the next character as most do: before any move or clear from the
// start of a row reached by wrapping at the line's end, a space is written
// there and the cursor brought back, which leaves either kind of terminal at
// the same place.
//
// A terminal that cannot move the cursor up or to a column (layout::one_row)
// gets the line within the one row it starts on: the part around the
// cursor shows, scrolled sideways as the cursor nears an edge, and the row's
// last column is never written, so no terminal wraps.
//
// The terminal's capabilities and geometry are given, never looked up, so
// the picture can be checked without one. Each step's cost is in the text
// after the change, not in the whole line, so a long paste takes linear time.
#pragma once

#include <cstddef>
#include <cstring>

#include "terminal/buffer.h"
#include "terminal/caps.h"
#include "terminal/cursor.h"
#include "terminal/port.h"

namespace terminal {

// What a window on one row shows (line_view_row.cc): the virtual column
// shown at the line's start column, and the cells shown, each as its bytes:
// cell k is pic[cell[k], cell[k + 1]), empty for the second half of a wide
// character. next_pic and next_cell are the picture being rendered.
struct row_window {
  int off = 0;
  bool unknown = false;  // what the row shows is not known: write it all
  buffer<char> pic, next_pic;
  buffer<int> cell, next_cell;
};

struct line_view {
  buffer<char> text;
  std::size_t cur = 0;   // the cursor, as a byte index into text
  buffer<char> out;      // the bytes for the terminal, not yet written
  // Where out goes at once when it cannot grow, so that what the terminal
  // is sent still matches the picture; nothing is sent when null.
  terminal_port* sink = nullptr;
  const line_caps* caps = nullptr;  // what the terminal draws with
  geometry g;            // as the picture is laid out
  spot start;            // where the line's first cell goes
  const char* prompt = nullptr;  // what stands before it, when known
  std::size_t prompt_len = 0;
  // The screen rows above the line's first row (negative once that row has
  // scrolled off the top), when known.
  bool rows_known = false;
  int above = 0;

  // The cursor's row on the screen; -1 when not known.
  int screen_row() const;

  // Whether the line is kept to one row (the terminal cannot move up).
  bool one_row() const { return g.mode == layout::one_row; }

  // Lays the (empty) text out from start; run once before the first step.
  // Result: false when there is no room for the picture. A row too short to
  // edit in, on a terminal that keeps the line on one row, is left for the
  // next one first.
  bool lay_out();

  // The editing steps. Each changes the text or the cursor and adds to out
  // what brings the screen in line. Those that change the text give false,
  // and change nothing, when the changed line cannot be stored.
  bool insert(const unsigned char* b, int len);
  bool erase(std::size_t from, std::size_t to);  // the cursor then at from
  void left() { cur = prev(cur); move_to(cur); }
  void right() { cur = next(cur); move_to(cur); }
  void home() { cur = 0; move_to(cur); }
  void end() { cur = text.size(); move_to(cur); }
  bool replace(const char* with, std::size_t n);  // recall: the cursor at its end
  bool word_erase();

  // The line drawn afresh with width_now, the geometry the terminal now
  // has. After a stop the prompt, when known, and the whole
  // line start on the row the cursor is on: after fg the shell has left the
  // cursor at the start of a fresh row below its own lines, and after a
  // bare stop and continue that row is the line's own. After a resize only
  // the cursor's row is drawn again, from its start, the terminal having
  // laid the rows out again for the new width, as tmux and most emulators
  // do; the rows above may no longer be within reach.
  void redraw_here(bool resized, const geometry& width_now);

  // ^L: the prompt and the line drawn again from the line's first row, or
  // from the screen's top row when that has scrolled off (going up by the
  // rows the line has above the cursor, as after a resize that kept the
  // width), and nothing of the old picture left below it. On a terminal
  // kept to one row, the row drawn again.
  void redraw_line() { redraw_here(true, g); }

  // The window's height is now h, its width kept: a terminal keeps the
  // cursor on the screen, the rows above it going to its history when it
  // shrinks below the cursor's row, so the line's rows on the screen are
  // counted from there. Nothing is drawn.
  void set_height(int h) {
    g.height = h;
    note_row();
  }

  // Enter: the cursor to the start of the row after the line, by `end`
  // (CR LF, or LF where the terminal adds the CR); only to the row start
  // when the cursor already stands at the start of the row after the line.
  void finish(const char* end);

  // Where the terminal's cursor stands, as drawn.
  spot place;

  // The character boundaries before and after byte i.
  std::size_t prev(std::size_t i) const;
  std::size_t next(std::size_t i) const;

  // Adds bytes for the terminal to out.
  void add(const char* s, std::size_t n);
  void add(char c) { add(&c, 1); }
  void emit(const char* seq) { add(seq, std::strlen(seq)); }

 private:
  buffer<spot> at;        // at[i]: the cursor before byte i, for the text drawn
  std::size_t shown = 0;  // the index the terminal's cursor stands at
  // The bytes a change took out, to put them back should the new picture
  // find no room; kept here so that their room is reused from key to key.
  buffer<char> was;
  // How a tab is written: as the tab itself, which moves over the cells to
  // its stop, or as spaces over them, where they may hold what the
  // terminal made of an older picture.
  enum class tab_drawing { moved_over, blanked };
  // Writes text[from, to) from the cursor, which stands at at[from].
  void draw(std::size_t from, std::size_t to, tab_drawing tabs = tab_drawing::moved_over);
  // Moves the cursor to q, a place on rows already drawn and no pending wrap.
  void go(spot q);
  // Puts the cursor before byte i of the text as drawn.
  void move_to(std::size_t i);
  // Blanks the cells from the cursor (settled already, by clear_to) up to
  // `until` with spaces, for a terminal without the clearing sequences;
  // the cursor comes back.
  void blank_to(spot until);
  // Clears from the cursor to the end of what the old picture took, which
  // ends at `until`: with seq (the clear to the end of the row or of the
  // screen), or with spaces where the terminal lacks it.
  void clear_to(const char* seq, spot until);
  // After a redraw that reached the line's end: clears what follows it.
  // rows_below: the rows below may hold the terminal's own layout of an
  // older picture, to be cleared even when the line's end waits at a wrap.
  void clear_after_end(bool rows_below);
  // Adds n spaces to out.
  void add_spaces(std::size_t n);
  // The cursor stands where a terminal said to wrap at once has just
  // wrapped; it may be waiting in the last column instead.
  bool unsure = false;
  // Writes a space at the row's start and comes back to it, when unsure:
  // the place is then certain.
  void settle();
  // The cursor has been drawn down to place's row: at the bottom of the
  // screen the rows above have scrolled.
  void note_row();
  // Where the old picture ended and how long the text then was.
  spot old_end;
  std::size_t old_size = 0;
  // Moves the cursor before byte i of a picture whose text had n bytes.
  void move_in(std::size_t i, std::size_t n);
  // Lays the text out again from byte from on; the places before it stand.
  bool lay_out_from(std::size_t from);

  // The line kept to one row: its window.
  row_window window;
  // Brings the row in line with the text and the cursor.
  void show_row();
  // Renders the window into window.next_pic and window.next_cell.
  void render_row(int avail);
  // The prompt and the line drawn afresh on the cursor's row.
  void redraw_row();
  // Replaces text[from, to) by the n bytes at with, the cursor then at
  // new_cur. Result: false, and nothing changed, when there is no room.
  bool change(std::size_t from, std::size_t to, const char* with, std::size_t n,
              std::size_t new_cur);
  // The screen shows the text as it was (ending at old_end, old_size bytes,
  // the cursor at index `shown`); the text, laid out already, now differs
  // from it from byte `from` on, the part before being the same. Brings the
  // screen in line and puts the cursor at cur.
  void redraw(std::size_t from);
};

}  // namespace terminal
