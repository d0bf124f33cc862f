// SPDX-License-Identifier: MIT
// The line being edited and its picture on the screen. Every step adds the
// bytes that bring the screen in line to `out`, which the line editor writes
// once per burst of keys.
//
// The picture is laid out from the cursor place where the line began, with
// the terminal's width and wrapping rule (cursor.h): a control
// byte shows as two cells (^Z), a UTF-8 continuation byte as none, a tab
// reaches the next stop, any other byte takes one cell. Within one row the
// cursor moves one column left at a time, or over the text again to the
// right; across rows it goes up or down and then to its
// column, never starting from a pending wrap, where terminals disagree
// about what a move does. The terminal's capabilities and geometry are
// given, never looked up, so the picture can be checked without one.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/posix/editor/buffer.h"
#include "platform/posix/editor/caps.h"
#include "platform/posix/editor/cursor.h"

namespace platform {

struct line_view {
  buffer<char> text;
  std::size_t cur = 0;   // the cursor, as a byte index into text
  buffer<char> out;      // the bytes for the terminal, not yet written
  // Where out goes at once when it cannot grow, so that what the terminal
  // is sent still matches the picture; nothing is sent when null.
  void (*sink)(const char* s, std::size_t n) = nullptr;
  const line_caps* caps = nullptr;  // what the terminal draws with
  geometry g;            // as the picture is laid out
  spot start;            // where the line's first cell goes
  const char* prompt = nullptr;  // what stands before it, when known
  std::size_t prompt_len = 0;

  // Lays the (empty) text out from start; run once before the first step.
  // Result: false when there is no room for the picture.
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

  // The line drawn afresh, the prompt (when known) first, laid out with
  // width_now, the geometry the terminal now has. After a stop it starts on the row the cursor is on:
  // after fg the shell has left the cursor at the start of a fresh row
  // below its own lines, and after a bare stop and continue that row is the
  // line's own. After a resize the line starts as many rows up as the
  // cursor now stands below its start, the terminal having laid the line
  // out again for the new width, as tmux and most emulators do.
  void redraw_here(bool resized, const geometry& width_now);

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
  // The text and picture before a change, kept here so that their room is
  // reused from key to key.
  buffer<char> was;
  buffer<spot> old;
  // Writes text[from, to) from the cursor, which stands at at[from].
  void draw(std::size_t from, std::size_t to);
  // Moves the cursor to q, a place on rows already drawn and no pending wrap.
  void go(spot q);
  // Puts the cursor before byte i of the text as drawn.
  void move_to(std::size_t i);
  // Blanks the cells from the cursor up to `until` with spaces (for a
  // terminal without the clearing sequences); the cursor comes back.
  void blank_to(spot until);
  // Adds n spaces to out.
  void add_spaces(std::size_t n);
  // Replaces text[from, to) by the n bytes at with, the cursor then at
  // new_cur. Result: false, and nothing changed, when there is no room.
  bool change(std::size_t from, std::size_t to, const char* with, std::size_t n,
              std::size_t new_cur);
  // The screen shows `was` (laid out as `old`, with the cursor at index
  // `shown`); the text, laid out already, now differs from it from byte
  // `from` on. Brings the screen in line and puts the cursor at cur.
  void redraw(std::size_t from);
};

}  // namespace platform
