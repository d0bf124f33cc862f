// SPDX-License-Identifier: MIT
// The column tracking of handle 0's terminal, fed by the program's writes.
#include "platform/posix/editor/column.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

bool tracking = false;
dev_t device = 0;
// /dev/tty, which names the controlling terminal whatever that is (the
// screen clear goes there), and whether that terminal is the one tracked.
dev_t any_tty = 0;
bool controlling = false;
geometry (*geometry_now)() = nullptr;
spot cursor;  // row is meaningless here: only the column is kept
// The cursor's row on the screen, counted from the last clear; -1 when no
// clear has been seen.
int screen_row = -1;

// Moves the screen row on by n rows; at the bottom row the screen scrolls.
void rows_down(int n, const geometry& g) {
  if (screen_row < 0) return;
  screen_row += n;
  if (g.height > 0 && screen_row > g.height - 1) screen_row = g.height - 1;
}

// The bytes written since the last line start, while they fit and are
// plain text.
char prompt[256];
std::size_t prompt_len = 0;
bool prompt_known = true;

// What fstat told of the descriptors written to: a descriptor keeps its
// file for the run, so each is asked once.
struct seen_fd {
  int fd;
  bool same;
};
seen_fd seen[4];
int nseen = 0;

bool same_device(int fd) {
  if (!tracking) return false;
  for (int i = 0; i < nseen; ++i)
    if (seen[i].fd == fd) return seen[i].same;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
              (st.st_rdev == device || (controlling && st.st_rdev == any_tty));
  if (nseen < static_cast<int>(sizeof seen / sizeof seen[0])) seen[nseen++] = seen_fd{fd, same};
  return same;
}

void at_line_start() {
  prompt_len = 0;
  prompt_known = true;
}

}  // namespace

void column_start(int fd, geometry (*now)()) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  device = st.st_rdev;
  struct stat tty;
  // tcgetpgrp answers only for the caller's controlling terminal.
  controlling = ::stat("/dev/tty", &tty) == 0 && ::tcgetpgrp(fd) >= 0;
  any_tty = controlling ? tty.st_rdev : 0;
  nseen = 0;
  geometry_now = now;
  tracking = true;
}

void column_wrote(int fd, const void* buf, std::size_t n) {
  if (n == 0 || !same_device(fd)) return;
  const char* s = static_cast<const char*>(buf);
  // Counted as a terminal that waits for the next character before it
  // wraps: one said to wrap at once may in truth wait, and the line editor
  // then knows that the prompt filled its row.
  geometry g = geometry_now();
  g.late_wrap = true;
  cursor = column_after(cursor, s, n, g);
  rows_down(cursor.row, g);
  cursor.row = 0;
  // The prompt is what follows the last line start.
  std::size_t from = n;
  while (from > 0 && s[from - 1] != '\r' && s[from - 1] != '\n') --from;
  if (from > 0) at_line_start();
  for (std::size_t i = from; i < n && prompt_known; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (is_control(c) || prompt_len == sizeof prompt) prompt_known = false;
    else prompt[prompt_len++] = s[i];
  }
}

void column_cleared(int fd) {
  if (!same_device(fd)) return;
  cursor = spot{};
  screen_row = 0;
  at_line_start();
}

line_start column_now() {
  return line_start{cursor, prompt_known ? prompt : nullptr, prompt_len, screen_row};
}

void column_line_ended(int row) {
  cursor = spot{};
  screen_row = row;
  at_line_start();
}

void column_moved(spot at, int row) {
  cursor = spot{0, at.col, at.pending};
  screen_row = row;
  prompt_known = false;
}

}  // namespace platform
