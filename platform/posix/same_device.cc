// SPDX-License-Identifier: MIT
// The descriptors that reach handle 0's terminal, told by fstat.
#include "platform/posix/same_device.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

void same_device_start(same_device& d, int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  d.device = st.st_rdev;
  struct stat tty;
  // tcgetpgrp answers only for the caller's controlling terminal.
  d.controlling = ::stat("/dev/tty", &tty) == 0 && ::tcgetpgrp(fd) >= 0;
  d.any_tty = d.controlling ? tty.st_rdev : 0;
  d.nseen = 0;
  d.tracking = true;
}

bool same_device_is(same_device& d, int fd) {
  if (!d.tracking) return false;
  for (int i = 0; i < d.nseen; ++i)
    if (d.seen[i].fd == fd) return d.seen[i].same;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
              (st.st_rdev == d.device || (d.controlling && st.st_rdev == d.any_tty));
  if (d.nseen < static_cast<int>(sizeof d.seen / sizeof d.seen[0])) d.seen[d.nseen++] = {fd, same};
  return same;
}

}  // namespace platform
