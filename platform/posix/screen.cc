// SPDX-License-Identifier: MIT
// The terminal's screen through terminfo: the clear, and the line editor's
// drawing sequences.
#include "platform/posix/screen.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include "platform/posix/io.h"
#include "platform/posix/tty_modes.h"

namespace platform {
namespace {

int tty = -1;
char clear_seq[64];
std::size_t clear_len = 0;
terminal::line_caps caps;

// Copies the terminfo string s into out (room bytes, NUL-terminated) without
// its padding markers ("$<5>", "$<2*/>"): they are delays for the terminal
// driver, not bytes for the screen. Also drops the erase-scrollback request
// some clear entries carry: the screen is cleared, the user's history is
// not. Result: the length, or 0 when s is absent or does not fit.
std::size_t keep_sequence(const char* s, char* out, std::size_t room) {
  if (!s || s == reinterpret_cast<const char*>(-1)) return 0;
  std::size_t n = 0;
  while (*s) {
    if (s[0] == '$' && s[1] == '<') {
      const char* end = std::strchr(s, '>');
      if (end) { s = end + 1; continue; }
    }
    if (std::strncmp(s, "\033[3J", 4) == 0) { s += 4; continue; }
    if (n + 1 >= room) { out[0] = 0; return 0; }
    out[n++] = *s++;
  }
  out[n] = 0;
  return n;
}

const char* cap(const char* name) { return tigetstr(const_cast<char*>(name)); }

}  // namespace

void screen_start() {
  caps.param = screen_param;
  const char* term = std::getenv("TERM");
  if (!term || !*term) return;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  int err = 0;
  // A non-null err keeps setupterm from printing and exiting on its own.
  if (setupterm(nullptr, fd, &err) != 0) {
    ::close(fd);
    return;
  }
  clear_len = keep_sequence(cap("clear"), clear_seq, sizeof clear_seq);
  keep_sequence(cap("cub1"), caps.left, sizeof caps.left);
  keep_sequence(cap("el"), caps.clear_eol, sizeof caps.clear_eol);
  keep_sequence(cap("ed"), caps.clear_eos, sizeof caps.clear_eos);
  keep_sequence(cap("cuu1"), caps.up, sizeof caps.up);
  keep_sequence(cap("cuu"), caps.up_n, sizeof caps.up_n);
  keep_sequence(cap("cud"), caps.down_n, sizeof caps.down_n);
  keep_sequence(cap("cuf"), caps.right_n, sizeof caps.right_n);
  keep_sequence(cap("hpa"), caps.column, sizeof caps.column);
  caps.wraps = tigetflag(const_cast<char*>("am")) > 0;
  caps.late_wrap = tigetflag(const_cast<char*>("xenl")) > 0;
  int cols = tigetnum(const_cast<char*>("cols"));
  caps.cols = cols > 0 ? cols : 0;
  bool ok = clear_len > 0;
  del_curterm(cur_term);
  if (!ok) {
    ::close(fd);
    return;
  }
  tty = fd;
}

const terminal::line_caps& screen_line_caps() { return caps; }

const char* screen_param(const char* seq, int n) {
  if (!*seq) return seq;
  // The numbered sequences are kept apart from the terminal's entry, which
  // is gone by now; filling in a number needs none.
  const char* s = tiparm(seq, n);
  return s ? s : "";
}

int screen_clear() {
  if (tty < 0 || !tty_in_foreground(tty)) return -1;
  write_all(tty, clear_seq, clear_len);
  return tty;
}

terminal::geometry screen_geometry(int cols, int rows) {
  terminal::geometry g;
  g.wraps = caps.wraps;
  g.late_wrap = caps.late_wrap;
  const struct termios& t = tty_line_settings();
  g.lf_returns = (t.c_oflag & OPOST) && (t.c_oflag & ONLCR);
  g.height = rows > 0 ? rows : 0;
  cols = cols > 0 ? cols : caps.cols > 0 ? caps.cols : 80;
  g.width = cols;
  g.mode = caps.moves() ? terminal::layout::across_rows : terminal::layout::one_row;
  return g;
}

}  // namespace platform
