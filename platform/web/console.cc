// SPDX-License-Identifier: MIT
// The console services under the host. In the page, handles 0, 1 and 2
// are its terminal, on the terminal layer: the typed line is edited and
// echoed there, the program's output reaches the same screen, and the
// single key is taken there. Under node the program has no console of its
// own: its handles are the process's files, pipes and devices.
#include "platform/console.h"

#include "platform/console_route.h"
#include "platform/web/handles.h"
#include "platform/web/host.h"
#include "platform/web/page_port.h"
#include "terminal/byte_console.h"
#include "terminal/xterm_caps.h"

namespace platform {
namespace {

// The page's terminal, its port and the layer over it, for the run.
struct page_console final : console_route {
  page_terminal port;
  terminal::byte_console layer{port};
  bool on = false;

  // Handle 0 is the terminal whenever it is read through the route.
  bool takes_input(int) override { return true; }
  // The host hears that a line is awaited; the interrupt, the one way a
  // line's read ends the run, it then knows by the end itself.
  long read_line(void* buf, std::size_t n) override {
    average_host_state(host_awaits_line, 0);
    return layer.read_line(buf, n);
  }
  // The program's own output is shown on the terminal, and tells the layer
  // where the line being typed will start.
  void wrote(int, const void* buf, std::size_t n) override {
    port.write(static_cast<const char*>(buf), n);
    layer.wrote(buf, n);
  }
};
page_console page;

}  // namespace

void console_start() {
  if (!is_terminal(0)) return;
  page.on = true;
  handles_route(&page);
}

void console_clear() {
  if (!page.on) {
    average_host_clear_device(terminal::kXtermClear, sizeof terminal::kXtermClear - 1);
    return;
  }
  page.port.write(terminal::kXtermClear, sizeof terminal::kXtermClear - 1);
  page.layer.cleared();
}

// The host learns the key as well as the status it becomes, since the
// status 3 is also the fault course's and 0 is also Ctrl-@.
console_key console_read_key() {
  if (!page.on) return {};
  average_host_state(host_awaits_key, 0);
  console_key k = page.layer.read_key();
  if (k.kind == console_key::character) average_host_state(host_took_key, k.byte);
  if (k.kind == console_key::no_character) average_host_state(host_took_key, -1);
  return k;
}

}  // namespace platform
