// SPDX-License-Identifier: MIT
#include "platform/screen.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

namespace platform {
namespace {

int tty = -1;
char clear_seq[64];
std::size_t clear_len = 0;

// Copies the terminfo string s into clear_seq without its padding markers
// ("$<5>", "$<2*/>"): they are delays for the terminal driver, not bytes for
// the screen. Also drops the erase-scrollback request some entries carry:
// the screen is cleared, the user's history is not. Result: false when the
// sequence does not fit.
bool keep_clear_sequence(const char* s) {
  std::size_t n = 0;
  while (*s) {
    if (s[0] == '$' && s[1] == '<') {
      const char* end = std::strchr(s, '>');
      if (end) { s = end + 1; continue; }
    }
    if (std::strncmp(s, "\033[3J", 4) == 0) { s += 4; continue; }
    if (n + 1 >= sizeof clear_seq) return false;
    clear_seq[n++] = *s++;
  }
  clear_len = n;
  return n > 0;
}

}  // namespace

void screen_start() {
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
  const char* s = tigetstr(const_cast<char*>("clear"));
  bool ok = s && s != reinterpret_cast<const char*>(-1) && keep_clear_sequence(s);
  del_curterm(cur_term);
  if (!ok) {
    ::close(fd);
    return;
  }
  tty = fd;
}

void screen_clear() {
  if (tty < 0) return;
  std::size_t done = 0;
  while (done < clear_len) {
    ssize_t w = ::write(tty, clear_seq + done, clear_len - done);
    if (w > 0) done += static_cast<std::size_t>(w);
    else if (w < 0 && errno == EINTR) continue;  // retried: nothing was lost
    else break;
  }
}

}  // namespace platform
