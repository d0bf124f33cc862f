// SPDX-License-Identifier: MIT
// The terminal layer's port over the page's terminal, through the host.
#include "platform/web/page_port.h"

#include "platform/web/host.h"
#include "terminal/xterm_caps.h"

namespace platform {

long page_terminal::now() { return average_host_now(); }

long page_terminal::arrived(unsigned char* buf, std::size_t n, long deadline, bool wake) {
  // Deadline and result cross untranslated: the host was handed kForever and kWoken by
  // host_hand_values, so both sides use the same numbers.
  return average_host_arrived(buf, n, deadline, wake ? 1 : 0);
}

terminal::port_events page_terminal::take_events() {
  terminal::port_events ev;
  // Asking takes the marks, so a resize is reported once; a caller that drops this result loses
  // it.
  ev.resized = (average_host_take_events() & host_resized) != 0;
  return ev;
}

void page_terminal::write(const char* s, std::size_t n) { average_host_show(s, n); }

terminal::geometry page_terminal::size() {
  int cols = 0, rows = 0;
  // Asked afresh on each call, with nothing cached here to go stale after a resize.
  average_host_size(&cols, &rows);
  return terminal::xterm_geometry(cols, rows);
}

const terminal::line_caps& page_terminal::caps() { return terminal::xterm_caps(); }

}  // namespace platform
