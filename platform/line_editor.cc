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
#include "platform/line_view.h"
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

// How Enter shows: the cursor to the start of the next line. With the
// terminal's own output processing turning LF into CR LF, LF alone does it.
const char* line_end() {
  const struct termios& t = line_settings();
  return (t.c_oflag & OPOST) && (t.c_oflag & ONLCR) ? "\n" : "\r\n";
}

// Takes in one line from the terminal into `ready`. Result: false at the end
// of input (^D on an empty line, or a terminal that yields no more).
bool take_line() {
  line_view e;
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
        if (k.kind == key_kind::woken) {
          wait_for_foreground();
          continue;
        }
      } else {
        e.redraw_here(resized);
        put(e.out);
        e.out.clear();
      }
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
