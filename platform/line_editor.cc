// SPDX-License-Identifier: MIT
#include "platform/line_editor.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/column.h"
#include "platform/keys.h"
#include "platform/layout.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace platform {
namespace {

constexpr unsigned char kCtrlA = 0x01, kCtrlD = 0x04, kCtrlE = 0x05, kBS = 0x08,
                        kLF = 0x0A, kCR = 0x0D, kCtrlU = 0x15, kCtrlW = 0x17, kDEL = 0x7F;

std::string ready;  // the line being handed out
std::size_t handed = 0;
std::vector<std::string> history;

bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == kDEL; }
bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// A user's own setting of one of the editing characters counts as well.
bool is_setting(unsigned char c, int which) {
  cc_t v = line_settings().c_cc[which];
  return v != _POSIX_VDISABLE && c == v;
}

// Writes all of s to the echo descriptor.
void put(const std::string& s) {
  int fd = echo_fd();
  std::size_t done = 0;
  while (fd >= 0 && done < s.size()) {
    ssize_t w = ::write(fd, s.data() + done, s.size() - done);
    if (w > 0) done += static_cast<std::size_t>(w);
    else if (w < 0 && errno == EINTR) continue;  // nothing of it was lost
    else break;
  }
}

// The line being edited and its picture on the screen. Every step adds the
// bytes that bring the screen in line to `out`, written once per key.
//
// The picture is laid out from the cursor place where the line began, with
// the terminal's width and wrapping rule (platform/layout.h): a control
// byte shows as two cells (^Z), a UTF-8 continuation byte as none, a tab
// reaches the next stop, any other byte takes one cell. Within one row the
// cursor moves as it always did (one column left at a time, or over the
// text again to the right); across rows it goes up or down and then to its
// column, never starting from a pending wrap, where terminals disagree
// about what a move does.
struct edit {
  std::string text;
  std::size_t cur = 0;
  std::string out;
  geometry g;
  spot start;            // where the line's first cell goes
  const char* prompt = nullptr;  // what stands before it, when known
  std::size_t prompt_len = 0;
  std::vector<spot> at;  // at[i]: the cursor before byte i, for the text drawn
  std::size_t shown = 0;  // the index the terminal's cursor stands at
  spot place;             // ... and where that is

  static spot step(spot s, unsigned char c, const geometry& g) {
    if (c == '\t') return after_tab(s, g);
    if (is_control(c)) return after_cell(after_cell(s, g), g);
    if (is_continuation(c)) return s;
    return after_cell(s, g);
  }
  void lay_out() {
    at.resize(text.size() + 1);
    at[0] = start;
    for (std::size_t i = 0; i < text.size(); ++i)
      at[i + 1] = step(at[i], static_cast<unsigned char>(text[i]), g);
  }
  void emit(const char* seq) { out += seq; }
  // Writes text[from, to) from the cursor, which stands at at[from].
  void draw(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '\t') {
        if (!at[i].pending) out += '\t';  // with the wrap pending it is nothing
      } else if (is_control(c)) {
        out += '^';
        out += static_cast<char>(c ^ 0x40);
      } else {
        out += static_cast<char>(c);
      }
    }
    shown = to;
    // Nothing written leaves the cursor where it stood, which may be the
    // start of the next row rather than a pending wrap: the same for what
    // comes next, but not for where the cursor is.
    if (from < to) place = at[to];
  }
  // Moves the cursor to q, a place on rows already drawn and no pending wrap.
  void go(spot q) {
    const line_caps& c = screen_line_caps();
    if (place == q) return;
    if (!place.pending && place.row == q.row && q.col < place.col) {
      for (int n = place.col - q.col; n > 0; --n) emit(*c.left ? c.left : "\b");
    } else {
      if (place.pending) emit("\r");  // from the last column, a known start
      int rows = q.row - place.row;
      if (rows < 0) {
        if (rows < -1 && *c.up_n) emit(screen_param(c.up_n, -rows));
        else for (; rows < 0; ++rows) emit(c.up);
      } else if (rows > 0) {
        if (*c.down_n) emit(screen_param(c.down_n, rows));
        else for (; rows > 0; --rows) emit("\n");
      }
      if (q.col == 0) emit("\r");
      else if (*c.column) emit(screen_param(c.column, q.col));
      else {
        emit("\r");
        emit(screen_param(c.right_n, q.col));
      }
    }
    place = q;
  }
  // Puts the cursor before byte i of the text as drawn.
  void move_to(std::size_t i) {
    if (i == shown && place == at[i]) return;
    spot q = at[i];
    if (q.pending && i < text.size()) q = cell_place(q);  // on the next character
    if (q.pending) {
      // The end of a line that fills its last row: reached only by writing
      // the character that fills it again.
      std::size_t k = i;
      while (k > 0 && at[k].pending) k = prev(k);
      go(cell_place(at[k]));
      draw(k, i);
      return;
    }
    if (!place.pending && place.row == q.row && q.col > place.col && shown < i &&
        at[shown] == place) {
      draw(shown, i);  // to the right on the same row: over the text again
    } else {
      go(q);
    }
    shown = i;
  }
  // Blanks the cells from the cursor up to `until` with spaces (for a
  // terminal without the clearing sequences); the cursor stays put.
  void blank_to(spot until) {
    spot from = place, s = place;
    std::size_t n = 0;
    while ((s.row < until.row ||
            (s.row == until.row && (s.col < until.col || (until.pending && !s.pending)))) &&
           n < (1u << 16)) {
      s = after_cell(s, g);
      ++n;
    }
    out.append(n, ' ');
    place = s;
    go(from);
  }

  // The screen shows `was` (laid out as `old`, with the cursor at index
  // `shown`); the text now differs from it from byte `from` on. Brings the
  // screen in line and puts the cursor at cur.
  void redraw(const std::string& was, const std::vector<spot>& old, std::size_t from) {
    lay_out();
    spot old_end = old[was.size()];
    if (shown > from) {
      // The cursor stood past the change: reach `from` in the old picture,
      // which is the same as the new one up to there.
      std::vector<spot> keep = at;
      std::string now = text;
      text = was;
      at = old;
      move_to(from);
      text = now;
      at = keep;
    } else {
      move_to(from);
    }
    spot p = at[from];
    spot new_end = at[text.size()];
    bool had_tail = from < was.size();
    bool tab = text.find('\t', from) != std::string::npos;
    const line_caps& c = screen_line_caps();
    if (!had_tail) {
      draw(from, text.size());
    } else if (old_end.row == p.row && new_end.row == p.row && !p.pending) {
      // All on one row.
      bool shorter = old_end.col > new_end.col || old_end.pending;
      if (tab) {
        // A tab passes over cells without blanking them: blank them first.
        if (*c.clear_eol) emit(c.clear_eol);
        else blank_to(old_end);
        draw(from, text.size());
      } else {
        draw(from, text.size());
        if (shorter) {
          if (*c.clear_eol) emit(c.clear_eol);
          else blank_to(old_end);
        }
      }
    } else {
      if (p.pending) go(cell_place(p));
      if (*c.clear_eos) emit(c.clear_eos);
      else blank_to(old_end);
      draw(from, text.size());
    }
    move_to(cur);
  }

  // The line drawn afresh, the prompt (when known) first. After a stop it
  // starts on the row the cursor is on: after fg the shell has left the
  // cursor at the start of a fresh row below its own lines, and after a
  // bare stop and continue that row is the line's own. After a resize the
  // line starts as many rows up as the cursor now stands below its start,
  // the terminal having laid the line out again for the new width, as
  // tmux and most emulators do.
  void redraw_here(bool resized) {
    const line_caps& c = screen_line_caps();
    g = screen_geometry();
    start = spot{};
    if (prompt) start = column_after(start, prompt, prompt_len, g);
    lay_out();
    spot now = at[cur];
    if (now.pending && cur < text.size()) now = cell_place(now);
    int rows = resized && prompt ? now.row : 0;
    if (rows > 1 && *c.up_n) emit(screen_param(c.up_n, rows));
    else for (; rows > 0; --rows) emit(c.up);
    emit("\r");
    emit(*c.clear_eos ? c.clear_eos : c.clear_eol);
    if (prompt) out.append(prompt, prompt_len);
    place = start;
    shown = 0;
    draw(0, text.size());
    move_to(cur);
  }

  std::size_t prev(std::size_t i) const {
    while (i > 0 && is_continuation(static_cast<unsigned char>(text[--i]))) {
    }
    return i;
  }
  std::size_t next(std::size_t i) const {
    if (i < text.size()) ++i;
    while (i < text.size() && is_continuation(static_cast<unsigned char>(text[i]))) ++i;
    return i;
  }

  // Each change keeps the text as it was and lets redraw compare.
  void change(std::size_t from, std::size_t to, const std::string& with, std::size_t new_cur) {
    std::string was = text;
    std::vector<spot> old = at;
    text.replace(from, to - from, with);
    cur = new_cur;
    redraw(was, old, from);
  }
  void insert(const unsigned char* b, int len) {
    std::size_t n = static_cast<std::size_t>(len);
    change(cur, cur, std::string(reinterpret_cast<const char*>(b), n), cur + n);
  }
  // Removes [from, to) and leaves the cursor at from.
  void erase(std::size_t from, std::size_t to) {
    if (from < to) change(from, to, std::string(), from);
  }
  void left() { cur = prev(cur); move_to(cur); }
  void right() { cur = next(cur); move_to(cur); }
  void home() { cur = 0; move_to(cur); }
  void end() { cur = text.size(); move_to(cur); }
  void replace(const std::string& with) {
    std::size_t same = 0;
    while (same < text.size() && same < with.size() && text[same] == with[same]) ++same;
    while (same > 0 && is_continuation(static_cast<unsigned char>(with[same]))) --same;
    change(same, text.size(), with.substr(same), with.size());
  }
  void word_erase() {
    std::size_t p = cur;
    while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t')) --p;
    while (p > 0 && text[p - 1] != ' ' && text[p - 1] != '\t') --p;
    erase(p, cur);
  }
};

// How Enter shows: the cursor to the start of the next line. With the
// terminal's own output processing turning LF into CR LF, LF alone does it.
const char* line_end() {
  const struct termios& t = line_settings();
  return (t.c_oflag & OPOST) && (t.c_oflag & ONLCR) ? "\n" : "\r\n";
}

// Takes in one line from the terminal into `ready`. Result: false at the end
// of input (^D on an empty line, or a terminal that yields no more).
bool take_line() {
  edit e;
  e.g = screen_geometry();
  line_start from = column_now();
  e.start = from.at;
  if (e.start.col >= e.g.width) e.start = spot{0, e.g.width - 1, e.g.late_wrap};
  e.prompt = from.prompt;
  e.prompt_len = from.prompt_len;
  e.lay_out();
  e.place = e.start;
  // A continue before the line began (a run started in the background and
  // brought forward) has nothing of this line to draw again.
  terminal_take_redraw();
  std::size_t recall = history.size();
  std::string draft;
  for (;;) {
    key k = read_key(terminal_fd(), terminal_take_redraw);
    // A resize seen only now (its signal ignored, say) is drawn for as well.
    bool resized = screen_geometry().width != e.g.width;
    if (k.kind == key_kind::woken || resized) {
      // Continued in the background (kill -CONT while the shell has the
      // terminal), the program waits to be brought forward, as a read
      // would make it; the continue that fg sends then marks the line again.
      if (!in_foreground(terminal_fd())) {
        wait_for_foreground();
        continue;
      }
      e.redraw_here(resized);
      put(e.out);
      e.out.clear();
    }
    switch (k.kind) {
      case key_kind::none:
        column_moved(e.place);
        if (e.text.empty()) return false;
        ready = e.text;
        return true;
      case key_kind::left: if (e.cur > 0) e.left(); break;
      case key_kind::right: if (e.cur < e.text.size()) e.right(); break;
      case key_kind::home: e.home(); break;
      case key_kind::end: e.end(); break;
      case key_kind::del: e.erase(e.cur, e.next(e.cur)); break;
      case key_kind::up:
        if (recall > 0) {
          if (recall == history.size()) draft = e.text;
          e.replace(history[--recall]);
        }
        break;
      case key_kind::down:
        if (recall < history.size()) {
          ++recall;
          e.replace(recall == history.size() ? draft : history[recall]);
        }
        break;
      case key_kind::escape:
      case key_kind::other:
      case key_kind::woken:
        break;
      case key_kind::text: {
        unsigned char c = k.bytes[0];
        if (k.len > 1 || !is_control(c)) {
          e.insert(k.bytes, k.len);
        } else if (c == kCR || c == kLF) {
          // A terminal (or a paste) that sends CR LF for Enter: one Enter.
          if (c == kCR) take_if_next(terminal_fd(), kLF);
          e.end();
          e.out += line_end();
          put(e.out);
          column_line_ended();
          if (!e.text.empty()) history.push_back(e.text);
          ready = e.text + "\r\n";
          return true;
        } else if (c == kDEL || c == kBS || is_setting(c, VERASE)) {
          e.erase(e.prev(e.cur), e.cur);
        } else if (c == kCtrlA) {
          e.home();
        } else if (c == kCtrlE) {
          e.end();
        } else if (c == kCtrlU || is_setting(c, VKILL)) {
          e.erase(0, e.cur);
        } else if (c == kCtrlW || is_setting(c, VWERASE)) {
          e.word_erase();
        } else if (c == kCtrlD || is_setting(c, VEOF)) {
          column_moved(e.place);
          if (e.text.empty()) return false;
          ready = e.text;  // as it stands, with no line end
          return true;
        } else {
          e.insert(k.bytes, 1);
        }
        break;
      }
    }
    put(e.out);
    e.out.clear();
  }
}

}  // namespace

long read_line(void* buf, std::size_t n) {
  if (handed >= ready.size()) {
    ready.clear();
    handed = 0;
    if (!take_line()) return 0;
  }
  std::size_t len = ready.size() - handed;
  if (len > n) len = n;
  std::memcpy(buf, ready.data() + handed, len);
  handed += len;
  return static_cast<long>(len);
}

void line_editor_reset() {
  ready.clear();
  handed = 0;
  history.clear();
}

}  // namespace platform
