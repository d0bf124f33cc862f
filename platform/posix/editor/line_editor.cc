// SPDX-License-Identifier: MIT
// The line editor's loop: keys in, the line's picture out, the line handed
// to the reader of handle 0.
#include "platform/posix/editor/line_editor.h"

#include <cerrno>
#include <cstring>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/editor/buffer.h"
#include "platform/posix/editor/column.h"
#include "platform/posix/editor/cursor.h"
#include "platform/posix/editor/line_view.h"
#include "platform/posix/io.h"
#include "platform/posix/keys.h"
#include "platform/posix/screen.h"
#include "platform/posix/terminal.h"

namespace platform {
namespace {

constexpr unsigned char kCtrlA = 0x01, kCtrlD = 0x04, kCtrlE = 0x05, kBS = 0x08,
                        kLF = 0x0A, kCR = 0x0D, kCtrlU = 0x15, kCtrlW = 0x17, kDEL = 0x7F;

// The earlier lines of this run, end to end in one buffer.
class lines {
 public:
  std::size_t count() const { return ends.size(); }
  const char* line(std::size_t i) const { return bytes.data() + begin(i); }
  std::size_t length(std::size_t i) const { return ends[i] - begin(i); }

  // Keeps a copy of t as the latest line. One that cannot be stored is
  // simply not kept: recall is a convenience, and the line itself is still
  // delivered.
  void keep(const buffer<char>& t) {
    std::size_t had = bytes.size();
    if (!bytes.append(t.data(), t.size())) return;
    if (!ends.push_back(bytes.size())) bytes.truncate(had);
  }

  void clear() {
    bytes.clear();
    ends.clear();
  }

 private:
  std::size_t begin(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }

  buffer<char> bytes;
  buffer<std::size_t> ends;  // where each line ends in bytes
};

buffer<char> ready;         // the line being handed out, then
const char* ending = "";    // its line end, if any
std::size_t handed = 0;     // the count of both handed out so far
lines history;

// A user's own setting of one of the editing characters counts as well.
bool is_setting(unsigned char c, int which) {
  cc_t v = terminal_line_settings().c_cc[which];
  return v != _POSIX_VDISABLE && c == v;
}

// Writes the n bytes at s to the echo descriptor.
void put(const char* s, std::size_t n) {
  int fd = terminal_echo_fd();
  if (fd >= 0) write_all(fd, s, n);
}

// How Enter shows: the cursor to the start of the next line. With the
// terminal's own output processing turning LF into CR LF, LF alone does it.
const char* line_end(const geometry& g) { return g.lf_returns ? "\n" : "\r\n"; }

// Writes out e's bytes for the terminal.
void flush(line_view& e) {
  put(e.out.data(), e.out.size());
  e.out.clear();
}

// The line being edited while a line is taken in. Its echo is written once
// per burst of keys: before every wait, and before the line is handed out.
line_view* drawing = nullptr;

void before_wait() {
  if (drawing) flush(*drawing);
  terminal_wait_begins();
}

// For the time a line is taken in: the echo goes out and the held signals
// are let in on every way out of it.
struct taking {
  explicit taking(line_view& e) { drawing = &e; }
  ~taking() {
    flush(*drawing);
    drawing = nullptr;
    keys_let_signals_in();
  }
  taking(const taking&) = delete;
  taking& operator=(const taking&) = delete;
};

// Hands e's line out as it stands, followed by end.
void deliver(line_view& e, const char* end) {
  ready.swap(e.text);
  ending = end;
}

// Takes in one line from the terminal into `ready` and `ending`. Result: 1
// for a line; 0 at the end of input (^D on an empty line, or a terminal that
// yields no more); -1 with errno ENOMEM when there is no room to edit in.
int take_line() {
  line_view e;
  e.sink = put;
  e.caps = &screen_line_caps();
  e.g = screen_geometry();
  line_start from = column_now();
  e.start = from.at;
  if (e.start.col >= e.g.width) e.start = spot{0, e.g.width - 1, e.g.late_wrap};
  e.prompt = from.prompt;
  e.prompt_len = from.prompt_len;
  if (!e.lay_out()) {
    errno = ENOMEM;
    return -1;
  }
  e.place = e.start;
  // A continue before the line began (a run started in the background and
  // brought forward) has nothing of this line to draw again.
  terminal_take_redraw();
  std::size_t recall = history.count();
  buffer<char> draft;
  taking in(e);
  for (;;) {
    key k = keys_read(terminal_fd(), terminal_take_redraw, before_wait);
    // A resize seen only now (its signal ignored, say) is drawn for as well.
    geometry now = screen_geometry();
    bool resized = now.width != e.g.width;
    if (k.kind == key_kind::woken || resized) {
      // Echo not yet written when a stop came in the middle of a burst is
      // dropped: the line is drawn afresh from the row the cursor is on.
      // After a resize it is written first, since the line is then drawn
      // from where the echo leaves the cursor.
      if (!resized) e.out.clear();
      // Continued in the background (kill -CONT while the shell has the
      // terminal), the program waits to be brought forward, as a read
      // would make it; the continue that fg sends then marks the line again.
      if (!terminal_in_foreground(terminal_fd())) {
        if (k.kind == key_kind::woken) {
          // Let in, so the continue that brings it forward marks the line
          // before any key already queued is taken.
          keys_let_signals_in();
          terminal_wait_for_foreground();
          continue;
        }
      } else {
        flush(e);
        e.redraw_here(resized, now);
      }
    }
    switch (k.kind) {
      case key_kind::none:
        column_moved(e.place);
        if (e.text.empty()) return 0;
        deliver(e, "");
        return 1;
      case key_kind::left: if (e.cur > 0) e.left(); break;
      case key_kind::right: if (e.cur < e.text.size()) e.right(); break;
      case key_kind::home: e.home(); break;
      case key_kind::end: e.end(); break;
      case key_kind::del: e.erase(e.cur, e.next(e.cur)); break;
      case key_kind::up:
        if (recall > 0) {
          // Without the draft kept, Down could not bring it back: no recall.
          if (recall == history.count() && !draft.assign(e.text)) break;
          if (e.replace(history.line(recall - 1), history.length(recall - 1))) --recall;
        }
        break;
      case key_kind::down:
        if (recall < history.count()) {
          std::size_t to = recall + 1;
          bool done = to == history.count() ? e.replace(draft.data(), draft.size())
                                            : e.replace(history.line(to), history.length(to));
          if (done) recall = to;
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
          if (c == kCR) keys_take_if_next(terminal_fd(), kLF);
          e.end();
          e.emit(line_end(e.g));
          column_line_ended();
          if (!e.text.empty()) history.keep(e.text);
          deliver(e, "\r\n");
          return 1;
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
          if (e.text.empty()) return 0;
          deliver(e, "");  // as it stands, with no line end
          return 1;
        } else {
          e.insert(k.bytes, 1);
        }
        break;
      }
    }
  }
}

}  // namespace

long line_editor_read(void* buf, std::size_t n) {
  if (handed >= ready.size() + std::strlen(ending)) {
    ready.clear();
    ending = "";
    handed = 0;
    int got = take_line();
    if (got <= 0) return got;
  }
  char* to = static_cast<char*>(buf);
  std::size_t len = 0;
  // The line's text first, then its line end.
  for (; len < n && handed < ready.size(); ++len) to[len] = ready[handed++];
  for (; len < n && ending[handed - ready.size()]; ++len) to[len] = ending[handed++ - ready.size()];
  return static_cast<long>(len);
}

void line_editor_reset() {
  ready.clear();
  ending = "";
  handed = 0;
  history.clear();
}

}  // namespace platform
