// SPDX-License-Identifier: MIT
// Which descriptors the program writes to reach the screen of handle 0's
// terminal: the same device, or /dev/tty when that terminal is the
// controlling one. What reaches it moves the cursor the line editor
// starts from.
#pragma once

#include <sys/types.h>

namespace platform {

struct same_device {
  bool tracking = false;
  dev_t device = 0;
  // /dev/tty, which names the controlling terminal whatever that is (the
  // screen clear goes there), and whether that terminal is the one tracked.
  dev_t any_tty = 0;
  bool controlling = false;
  // What fstat told of the descriptors written to: a descriptor keeps its
  // file for the run, so each is asked once.
  struct seen_fd {
    int fd;
    bool same;
  } seen[4] = {};
  int nseen = 0;
};

// Starts tracking the terminal open on fd.
void same_device_start(same_device& d, int fd);

// Whether writing to fd reaches that terminal's screen.
bool same_device_is(same_device& d, int fd);

}  // namespace platform
