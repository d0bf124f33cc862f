// SPDX-License-Identifier: MIT
// What the signal handlers mark for the Unix terminal's port, which takes
// the marks as its events, each named for the signal that set it; and the
// window's size, asked again once a mark has made it stale.
#pragma once

#include "terminal/port.h"

namespace platform {

// SIGWINCH: the window changed size. Async-signal-safe.
void mark_resized();

// SIGCONT (after SIGTSTP, or after SIGSTOP, which cannot be caught): the
// screen may have changed under the line, the window's size with it (a
// resize while stopped or in the background is never signalled), and
// another process (the shell) may have read the terminal's queue.
// Async-signal-safe.
void mark_continued();

// Whether a resize or a continue stands marked, the marks left standing:
// the port looks before each wait.
bool events_marked();

// The resize and the continue marked since the last call, as the port's
// events; the marks taken.
terminal::port_events events_take();

// True once after each continue (the mark taken): the bytes queued on the
// terminal are to be counted afresh.
bool queue_changed_take();

// The window's size as last asked of the terminal, asked again only once
// stale: after a resize or a continue was marked, or, on a terminal whose
// resizes are not signalled, at each wait for keys (once per burst).
class window_size {
 public:
  // Over the terminal on fd, from now on. Its resizes are signalled when
  // it is the controlling terminal and SIGWINCH is taken: not so for
  // average < /dev/pts/N, or when SIGWINCH was ignored at start.
  void open(int fd);

  // The port is about to wait for keys.
  void wait_begins();

  // Asks the window again when its size is stale (and at the first call
  // after open). Result: true when it was asked, its size perhaps changed.
  bool refresh();

  // The columns and rows as the window last reported them, 0 where it
  // does not say.
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  int fd_ = -1;
  int columns_ = 0, rows_ = 0;
  bool signalled_ = false;
  bool stale_ = true;
};

}  // namespace platform
