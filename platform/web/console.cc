// SPDX-License-Identifier: MIT
// The console services under the host. In the page, handles 0, 1 and 2
// are its terminal, on the terminal layer: the typed line is edited and
// echoed there, the program's output reaches the same screen, and the
// single key is taken there. Under node the program has no console of its
// own: its handles are the process's files, pipes and devices.
#include "platform/console.h"

#include "platform/process.h"
#include "terminal/session.h"
#include "platform/web/handles.h"
#include "platform/web/host.h"
#include "platform/web/page_port.h"
#include "terminal/xterm_caps.h"

namespace platform {
namespace {

// The status a shell gives a run ended by its interrupt (128 + SIGINT):
// with no shell to go back to, ^C at a line ends the run so.
constexpr int kInterrupted = 128 + 2;

// The page's terminal, its port and the layer's state, for the run.
struct page_console {
  page_terminal port;
  terminal::terminal_session session;
  bool on = false;
};
page_console page;

long read_line(void* buf, std::size_t n) {
  long r = terminal::terminal_read_line(page.session, page.port, buf, n);
  if (r == terminal::kLineInterrupted) _exit(kInterrupted);
  return r;
}

// The program's own output on the terminal also tells the layer where the
// line being typed will start.
void show(const void* buf, std::size_t n) {
  page.port.write(static_cast<const char*>(buf), n);
  terminal::terminal_wrote(page.session, buf, n, page.port.size());
}

}  // namespace

void console_start() {
  if (!is_terminal(0)) return;
  page.on = true;
  handles_route_terminal(read_line, show);
}

void console_clear() {
  if (!page.on) {
    average_host_clear_device(terminal::kXtermClear, sizeof terminal::kXtermClear - 1);
    return;
  }
  page.port.write(terminal::kXtermClear, sizeof terminal::kXtermClear - 1);
  terminal::terminal_cleared(page.session);
}

console_key console_read_key() {
  if (!page.on) return {};
  return terminal::terminal_read_key(page.session, page.port);
}

}  // namespace platform
