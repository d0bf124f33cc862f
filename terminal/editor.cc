// SPDX-License-Identifier: MIT
// The line editor's loop: keys in, the line's picture out, the line handed
// to the reader. A line is taken in three steps: its set-up, the handling
// of each wake (a resize, a continue), and the dispatch of each key.
#include "terminal/editor.h"

#include <cstring>
#include <optional>

#include "terminal/key_map.h"
#include "terminal/line_view.h"

namespace terminal {
namespace {

constexpr unsigned char kLF = 0x0A, kCR = 0x0D;

// What taking a line came to.
enum class line_taken {
  line,         // a line, in ed.ready and ed.ending
  ended,        // the end of input: ^D on an empty line, or a terminal that yields no more
  no_room,      // no room to edit in
  interrupted,  // the console's own interrupt gave the line up
};

// What one step (a key, a wake) came to: nothing while the line goes on.
using step = std::optional<line_taken>;
constexpr step kGoOn = std::nullopt;

// Writes out e's bytes for the terminal.
void flush(line_view& e, terminal_port& p) {
  if (!e.out.empty()) p.write(e.out.data(), e.out.size());
  e.out.clear();
}

// Sets e up over the port, with the prompt the column model knows: the one
// set-up of both the line taken in and the row drawn again. Result: where
// the program's output left the cursor.
line_start view_over(line_view& e, const column_model& column, terminal_port& p) {
  line_start from = column_now(column);
  e.sink = &p;
  e.caps = &p.caps();
  e.g = p.size();
  e.prompt = from.prompt;
  e.prompt_len = from.prompt_len;
  e.rows_known = from.screen_row >= 0;
  return from;
}

// One line being taken in. Its echo is written once per burst of keys:
// before every wait (the key source writes it), and on every way out,
// when what the port held back for the wait is let in as well.
struct line_take {
  line_take(line_editor& ed, key_decoder& keys, column_model& column, terminal_port& p)
      : ed(ed), column(column), port(p), src{p, keys, &e.out} {}
  ~line_take() {
    if (!begun) return;
    flush(e, port);
    port.wait_done();
  }
  line_take(const line_take&) = delete;
  line_take& operator=(const line_take&) = delete;

  line_editor& ed;
  column_model& column;
  terminal_port& port;
  line_view e;
  key_source src;
  bool begun = false;    // laid out: the echo goes out on the way out
  bool literal = false;  // the next key is text, whatever it is (after lnext)
  std::size_t recall = 0;  // the earlier line shown, history.count() for none
  recall_edits edits;      // the lines shown, as left (the typed one among them)
};

// Lays the line out from where the program's output left the cursor.
// Result: false when there is no room to edit in.
bool set_up(line_take& t) {
  line_view& e = t.e;
  line_start from = view_over(e, t.column, t.port);
  e.start = from.at;
  // Kept to one row: the prompt has wrapped as the terminal wraps.
  if (e.one_row()) e.start = spot{0, e.start.col % e.g.width, false};
  else if (e.start.col >= e.g.width) e.start = spot{0, e.g.width - 1, e.g.late_wrap};
  e.above = from.screen_row;
  if (!e.lay_out()) return false;
  e.place = e.start;
  // A continue before the line began (a run started in the background and
  // brought forward) has nothing of this line to draw again.
  t.port.take_events();
  edit_chars chars = t.port.chars();
  if (!t.ed.keys_known || !(t.ed.keys_for == chars)) {
    t.ed.keys = key_map_for(chars);
    t.ed.keys_for = chars;
    t.ed.keys_known = true;
  }
  t.recall = t.ed.history.count();
  t.begun = true;
  return true;
}

// Hands the line out as it stands, followed by end.
line_taken deliver(line_take& t, const char* end) {
  t.ed.ready.swap(t.e.text);
  t.ed.ending = end;
  return line_taken::line;
}

// ^D at the line's end, or a terminal that yields no more: the end of
// input on an empty line, else the line as it stands, with no line end.
line_taken end_of_input(line_take& t) {
  column_moved(t.column, t.e.place, t.e.screen_row());
  if (t.e.text.empty()) return line_taken::ended;
  return deliver(t, "");
}

// Enter: the line, and the cursor to the next row.
line_taken enter(line_take& t, unsigned char c) {
  // A terminal (or a paste) that sends CR LF for Enter: one Enter.
  if (c == kCR) keys_take_if_next(t.src, kLF);
  t.e.finish(t.e.g.line_end());
  column_line_ended(t.column, t.e.screen_row());
  if (!t.e.text.empty()) t.ed.history.keep(t.e.text);
  return deliver(t, "\r\n");
}

// The console's interrupt: shown at the line's end as a terminal echoes
// it, the cursor then on a fresh row; the line is given up.
line_taken interrupt(line_take& t) {
  t.e.end();
  t.e.emit("^C");
  t.e.emit(t.e.g.line_end());
  column_line_ended(t.column, -1);
  return line_taken::interrupted;
}

// Up and Down: the line `to` of the history shown instead of the one shown
// now, which is kept as it stands (without it kept, coming back could not
// bring it back: no move); `to` as it was left, when it was, and the draft
// (to == count) empty until typed.
void recall(line_take& t, std::size_t to) {
  line_history& h = t.ed.history;
  line_view& e = t.e;
  std::size_t from = t.recall;
  bool as_entered = from < h.count() && e.text.size() == h.length(from) &&
                    std::memcmp(e.text.data(), h.line(from), e.text.size()) == 0;
  bool edited_before = t.edits.length(from) != recall_edits::kNone;
  if ((!as_entered || edited_before) && !t.edits.keep(from, e.text.data(), e.text.size())) return;
  std::size_t n = t.edits.length(to);
  bool done = n != recall_edits::kNone ? e.replace(n ? t.edits.line(to) : "", n)
              : to == h.count()        ? e.replace("", 0)
                                       : e.replace(h.line(to), h.length(to));
  if (done) t.recall = to;
}

void recall_up(line_take& t) {
  if (t.recall > 0) recall(t, t.recall - 1);
}

void recall_down(line_take& t) {
  if (t.recall < t.ed.history.count()) recall(t, t.recall + 1);
}

// A key with a character: a one-byte key does what the key map says, a
// longer one (a character of several bytes) enters the line.
step text_key(line_take& t, const key& k) {
  line_view& e = t.e;
  unsigned char c = k.bytes[0];
  switch (k.len > 1 ? key_action::insert : t.ed.keys.of[c]) {
    case key_action::insert: e.insert(k.bytes, k.len); break;
    case key_action::literal_next: t.literal = true; break;
    case key_action::interrupt: return interrupt(t);
    case key_action::enter: return enter(t, c);
    case key_action::erase_back: e.erase(e.prev(e.cur), e.cur); break;
    case key_action::home: e.home(); break;
    case key_action::end: e.end(); break;
    case key_action::kill_before: e.erase(0, e.cur); break;
    case key_action::word_erase: e.word_erase(); break;
    case key_action::kill_after: e.erase(e.cur, e.text.size()); break;
    case key_action::redraw: e.redraw_line(); break;
    case key_action::end_of_file:
      if (e.cur == e.text.size()) return end_of_input(t);
      e.erase(e.cur, e.next(e.cur));
      break;
  }
  return kGoOn;
}

// What one key does to the line.
step dispatch(line_take& t, const key& k) {
  line_view& e = t.e;
  if (t.literal && k.kind != key_kind::none) {
    t.literal = false;
    if (k.kind == key_kind::text) e.insert(k.bytes, k.len);
    return kGoOn;
  }
  switch (k.kind) {
    case key_kind::none: return end_of_input(t);
    case key_kind::left: if (e.cur > 0) e.left(); break;
    case key_kind::right: if (e.cur < e.text.size()) e.right(); break;
    case key_kind::home: e.home(); break;
    case key_kind::end: e.end(); break;
    case key_kind::del: e.erase(e.cur, e.next(e.cur)); break;
    case key_kind::up: recall_up(t); break;
    case key_kind::down: recall_down(t); break;
    case key_kind::text: return text_key(t, k);
    default: break;  // Escape, the other keys: nothing
  }
  return kGoOn;
}

enum class after_wake { dispatch, skip, interrupt };

// Before each key, and at a wake: the line drawn again after a continue,
// or for a new width. Result: whether k is still to be dispatched.
after_wake on_wake(line_take& t, const key& k) {
  line_view& e = t.e;
  bool woken = k.kind == key_kind::woken;
  port_events ev = woken ? t.port.take_events() : port_events{};
  if (ev.interrupted) return after_wake::interrupt;
  after_wake done = woken ? after_wake::skip : after_wake::dispatch;
  // A resize seen only now (its signal ignored, say) is drawn for as well;
  // one that kept the width (the height changed) leaves the line as it is,
  // only its rows on the screen counted anew.
  geometry now = t.port.size();
  bool resized = now.width != e.g.width || now.mode != e.g.mode;
  if (now.height != e.g.height) e.set_height(now.height);
  if (!ev.continued && !resized) return done;
  // Echo not yet written when a stop came in the middle of a burst is
  // dropped: the line is drawn afresh from the row the cursor is on, at
  // whatever width the window now has (after fg that row is below the
  // shell's own lines, so going up by the line's rows would draw over
  // them). After a resize alone the echo is written first, since the line
  // is then drawn from where the echo leaves the cursor.
  if (ev.continued) e.out.clear();
  if (t.port.in_foreground()) {
    flush(e, t.port);
    e.redraw_here(resized && !ev.continued, now);
  } else if (woken) {
    // Continued in the background (kill -CONT while the shell has the
    // terminal), the program waits to be brought forward, as a read would
    // make it; let in first, so the continue that brings it forward marks
    // the line before any key already arrived is taken.
    t.port.wait_done();
    t.port.wait_for_foreground();
  }
  return done;
}

// Takes in one line into ed.ready and ed.ending.
line_taken take_line(line_editor& ed, key_decoder& keys, column_model& column, terminal_port& p) {
  line_take t(ed, keys, column, p);
  if (!set_up(t)) return line_taken::no_room;
  for (;;) {
    key k = keys_read(t.src, true, t.literal ? -1 : kSequenceMs);
    after_wake w = on_wake(t, k);
    if (w == after_wake::interrupt) return interrupt(t);
    if (w == after_wake::skip) continue;
    if (step r = dispatch(t, k)) return *r;
  }
}

}  // namespace

long editor_read(line_editor& ed, key_decoder& keys, column_model& column, terminal_port& p,
                 void* buf, std::size_t n) {
  if (ed.handed >= ed.ready.size() + std::strlen(ed.ending)) {
    if (ed.ended) return 0;
    ed.ready.clear();
    ed.ending = "";
    ed.handed = 0;
    switch (take_line(ed, keys, column, p)) {
      case line_taken::line: break;
      case line_taken::ended: ed.ended = true; return 0;
      case line_taken::no_room: return -1;
      case line_taken::interrupted: return kLineInterrupted;
    }
  }
  char* to = static_cast<char*>(buf);
  std::size_t len = 0;
  std::size_t size = ed.ready.size();
  // The line's text first, then its line end.
  for (; len < n && ed.handed < size; ++len) to[len] = ed.ready[ed.handed++];
  for (; len < n && ed.ending[ed.handed - size]; ++len) to[len] = ed.ending[ed.handed++ - size];
  return static_cast<long>(len);
}

void editor_draw_row_again(const column_model& column, terminal_port& p, int width_was,
                           bool continued) {
  line_view e;
  line_start from = view_over(e, column, p);
  if (!from.prompt) return;  // nothing known stands there: nothing drawn
  geometry now = e.g, was = now;
  was.width = width_was;
  // The cursor stands at the prompt's end as it was laid out then.
  e.start = e.place = column_after(spot{}, e.prompt, e.prompt_len, was);
  e.above = from.screen_row - e.place.row;
  e.redraw_here(!continued && now.width != width_was, now);
  flush(e, p);
}

}  // namespace terminal
