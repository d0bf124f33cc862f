// SPDX-License-Identifier: MIT
#include "platform/line_editor.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace platform {
namespace {

constexpr unsigned char kCtrlA = 0x01, kCtrlD = 0x04, kCtrlE = 0x05, kBS = 0x08,
                        kLF = 0x0A, kCR = 0x0D, kCtrlU = 0x15, kCtrlW = 0x17, kDEL = 0x7F;

std::string ready;  // the line being handed out
std::size_t handed = 0;
std::vector<std::string> history;

bool is_control(unsigned char c) { return c < 0x20 || c == kDEL; }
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
// Each byte has a width on the screen: a control byte shows as two columns
// (^Z), a UTF-8 continuation byte as none, any other byte as one.
struct edit {
  std::string text;
  std::size_t cur = 0;
  std::string out;

  static int width(unsigned char c) { return is_control(c) ? 2 : is_continuation(c) ? 0 : 1; }
  int width(std::size_t from, std::size_t to) const {
    int w = 0;
    for (std::size_t i = from; i < to; ++i) w += width(static_cast<unsigned char>(text[i]));
    return w;
  }
  void show(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (is_control(c)) {
        out += '^';
        out += static_cast<char>(c ^ 0x40);
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  void back(int cols) {
    const char* left = screen_line_caps().left;
    for (; cols > 0; --cols) out += *left ? left : "\b";
  }
  // Blanks cols columns from the cursor on, the cursor staying put.
  void blank(int cols) {
    if (cols <= 0) return;
    if (*screen_line_caps().clear_eol) {
      out += screen_line_caps().clear_eol;
      return;
    }
    out.append(static_cast<std::size_t>(cols), ' ');
    back(cols);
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

  void insert(const unsigned char* b, int len) {
    text.insert(cur, reinterpret_cast<const char*>(b), static_cast<std::size_t>(len));
    show(cur, text.size());
    cur += static_cast<std::size_t>(len);
    back(width(cur, text.size()));
  }
  // Removes [from, to) and leaves the cursor at from.
  void erase(std::size_t from, std::size_t to) {
    if (from >= to) return;
    back(width(from, cur));
    int gone = width(from, to);
    text.erase(from, to - from);
    cur = from;
    show(cur, text.size());
    blank(gone);
    back(width(cur, text.size()));
  }
  void left() {
    std::size_t p = prev(cur);
    back(width(p, cur));
    cur = p;
  }
  void right() {
    std::size_t q = next(cur);
    show(cur, q);
    cur = q;
  }
  void home() {
    back(width(0, cur));
    cur = 0;
  }
  void end() {
    show(cur, text.size());
    cur = text.size();
  }
  void replace(const std::string& with) {
    home();
    int was = width(0, text.size());
    text = with;
    end();
    blank(was - width(0, text.size()));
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
  std::size_t recall = history.size();
  std::string draft;
  for (;;) {
    key k = read_key(terminal_fd());
    switch (k.kind) {
      case key_kind::none:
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
