// SPDX-License-Identifier: MIT
// The column tracking of handle 0's terminal, fed by the program's writes.
#include "platform/posix/editor/column.h"

#include <sys/stat.h>

namespace platform {
namespace {

bool tracking = false;
dev_t device = 0;
geometry (*geometry_now)() = nullptr;
spot cursor;  // row is meaningless here: only the column is kept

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
  bool same = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device;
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
  nseen = 0;
  geometry_now = now;
  tracking = true;
}

void column_wrote(int fd, const void* buf, std::size_t n) {
  if (n == 0 || !same_device(fd)) return;
  const char* s = static_cast<const char*>(buf);
  cursor = column_after(cursor, s, n, geometry_now());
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
  at_line_start();
}

line_start column_now() {
  return line_start{cursor, prompt_known ? prompt : nullptr, prompt_len};
}

void column_line_ended() {
  cursor = spot{};
  at_line_start();
}

void column_moved(spot at) {
  cursor = spot{0, at.col, at.pending};
  prompt_known = false;
}

}  // namespace platform
