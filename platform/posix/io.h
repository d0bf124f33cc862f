// SPDX-License-Identifier: MIT
// Writing to a descriptor until every byte is taken: the one loop that the
// handles, the screen clear and the line editor's echo share. Inline, as
// every write of the program goes through it.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace platform {

// Writes n bytes of buf to descriptor fd, over partial writes and
// interruptions. Result: the count taken; below n when fd refused the rest,
// *err (when given) then holding the reason (an errno value; EIO for a
// write that took nothing and gave no reason).
inline std::size_t write_all(int fd, const void* buf, std::size_t n, int* err = nullptr) {
  const char* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd, p + done, n - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;  // a signal came before any byte went
    if (err) *err = w == 0 ? EIO : errno;
    break;
  }
  return done;
}

}  // namespace platform
