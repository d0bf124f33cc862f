// SPDX-License-Identifier: MIT
#include "platform/posix/editor/column.h"

#include <climits>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include "platform/posix/screen.h"
#include "platform/posix/terminal.h"

namespace platform {
namespace {

bool tracking = false;
dev_t device = 0;
int tty = -1;
spot cursor;  // row is meaningless here: only the column is kept

// The bytes written since the last line start, while they fit and are
// plain text.
char prompt[256];
std::size_t prompt_len = 0;
bool prompt_known = true;

bool same_device(int fd) {
  struct stat st;
  return tracking && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device;
}

bool lf_returns() {
  const struct termios& t = line_settings();
  return (t.c_oflag & OPOST) && (t.c_oflag & ONLCR);
}

}  // namespace

void column_start(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  device = st.st_rdev;
  tty = fd;
  tracking = true;
}

spot column_after(spot at, const char* s, std::size_t n, const geometry& g) {
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\r') {
      at = spot{at.row, 0, false};
    } else if (c == '\n') {
      at = spot{at.row + 1, lf_returns() ? 0 : at.col, false};
    } else if (c == '\t') {
      at = after_tab(at, g);
    } else if (c == '\b') {
      if (at.pending) at.pending = false;
      else if (at.col > 0) --at.col;
    } else if (c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0xBF)) {
      at = after_cell(at, g);
    }
  }
  return at;
}

void column_wrote(int fd, const void* buf, std::size_t n) {
  if (n == 0 || !same_device(fd)) return;
  const char* s = static_cast<const char*>(buf);
  geometry g = screen_geometry();
  cursor = column_after(cursor, s, n, g);
  cursor.row = 0;
  // The prompt is what follows the last line start.
  std::size_t from = n;
  while (from > 0 && s[from - 1] != '\r' && s[from - 1] != '\n') --from;
  if (from > 0) {
    prompt_len = 0;
    prompt_known = true;
  }
  for (std::size_t i = from; i < n && prompt_known; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F || prompt_len == sizeof prompt) prompt_known = false;
    else prompt[prompt_len++] = s[i];
  }
}

void column_cleared(int fd) {
  if (!same_device(fd)) return;
  cursor = spot{};
  prompt_len = 0;
  prompt_known = true;
}

line_start column_now() {
  return line_start{cursor, prompt_known ? prompt : nullptr, prompt_len};
}

void column_line_ended() {
  cursor = spot{};
  prompt_len = 0;
  prompt_known = true;
}

void column_moved(spot at) {
  cursor = spot{0, at.col, at.pending};
  prompt_known = false;
}

geometry screen_geometry() {
  const line_caps& caps = screen_line_caps();
  geometry g;
  g.wraps = caps.wraps;
  g.late_wrap = caps.late_wrap;
  bool moves = (*caps.up || *caps.up_n) && (*caps.column || *caps.right_n);
  if (!moves) {
    g.width = INT_MAX / 2;
    return g;
  }
  struct winsize ws = {};
  if (tty >= 0 && ::ioctl(tty, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) g.width = ws.ws_col;
  else if (caps.cols > 0) g.width = caps.cols;
  else g.width = 80;
  return g;
}

}  // namespace platform
