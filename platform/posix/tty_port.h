// SPDX-License-Identifier: MIT
// The terminal layer's port over a Unix terminal in a non-canonical mode:
// its bytes with the queue counted once per burst, the waits that the
// stop, continue and resize signals end (their marks, tty_events.h, are
// its events), its settings' editing characters, and the screen's
// geometry and capabilities.
#pragma once

#include <csignal>
#include <cstddef>

#include "platform/posix/tty_events.h"
#include "terminal/port.h"

namespace platform {

class unix_terminal final : public terminal::terminal_port {
 public:
  unix_terminal() = default;
  ~unix_terminal();
  // One owner of the second descriptor it opens.
  unix_terminal(const unix_terminal&) = delete;
  unix_terminal& operator=(const unix_terminal&) = delete;

  // Reads come from in_fd; the echo goes to out_fd (-1: nowhere).
  void open(int in_fd, int out_fd);

  long now() override;
  // Bytes already queued are read without a wait. With wake, the first
  // such wait holds SIGCONT, SIGTSTP and SIGWINCH back, letting them in
  // only while it waits, so a signal that comes between the look at the
  // marks and the wait still ends the wait rather than slipping by until
  // the next key; they stay held until wait_done, so a line typed by hand
  // costs no mask change per key. Interrupted reads and waits are retried.
  long arrived(unsigned char* buf, std::size_t n, long deadline, bool wake) override;
  terminal::port_events take_events() override;
  void write(const char* s, std::size_t n) override;
  terminal::geometry size() override;
  const terminal::line_caps& caps() override;
  terminal::edit_chars chars() override;
  bool in_foreground() override;
  void wait_for_foreground() override;
  void wait_done() override;

 private:
  // True when a byte can be read without waiting for it.
  bool queued_now();
  // Takes the count of the queued bytes afresh.
  void count();
  // Reads up to n bytes, `ready` telling that they stand queued. Result:
  // the count; 0 when bytes counted as queued were no longer there (the
  // count is then taken afresh); kEnded.
  long take(unsigned char* buf, std::size_t n, bool ready);
  // Waits for a byte until deadline. Result: false when none came.
  bool wait_until(long deadline);
  // Waits for a byte until deadline unless a mark is made first. Result:
  // 1 when a byte can be read, 0 when none came in time, kWoken.
  int wait_or_wake(long deadline);

  int fd = -1;
  int out = -1;
  // The same terminal opened again without waiting (O_NONBLOCK on a file
  // description of its own, which the shell does not share), for the bytes
  // counted as queued; -1 where it cannot be opened (its name not found,
  // its open refused, no descriptor left), a look at the terminal then
  // standing before each such read.
  int quick = -1;
  // The bytes known to stand in the terminal's queue, unread: counted once
  // per burst (FIONREAD), so that bytes already there are read without a
  // wait. `counted` tells that the count was taken after the latest read
  // (a 0 then means nothing more has come); a count run down by reads is
  // taken again before it is trusted to be 0.
  long queued = 0;
  bool counted = false;
  // The signal mask as it was before the first wait held the signals back.
  sigset_t let_in;
  bool holding = false;
  // The window's size, asked again after a resize or continue, and the
  // geometry worked out from it.
  window_size window;
  terminal::geometry shape;
};

}  // namespace platform
