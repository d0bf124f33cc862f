// SPDX-License-Identifier: MIT
// The write-everything loop over write(2).
#include "platform/posix/io.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

std::size_t write_all(int fd, const void* buf, std::size_t n, int* err) {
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
