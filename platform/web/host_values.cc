// SPDX-License-Identifier: MIT
// The values the host's side of the calls uses, handed over by name.
#include "terminal/port.h"
#include "platform/web/host.h"

namespace platform {
namespace {

struct named_value {
  const char* name;
  long value;
};

// Every number that crosses to the host with a meaning of its own: what a
// descriptor is, the event bits, the deadline and result of a wait, and
// the program's states. page.js and node_host.js read them by these names
// and write none of them down.
constexpr named_value kValues[] = {
    {"closed", host_closed},
    {"file", host_file},
    {"device", host_device},
    {"terminal", host_terminal},
    {"resized", host_resized},
    {"forever", terminal::terminal_port::kForever},
    {"woken", terminal::terminal_port::kWoken},
    {"awaits_line", host_awaits_line},
    {"awaits_key", host_awaits_key},
    {"took_key", host_took_key},
    {"fault", host_fault},
};

}  // namespace

void host_hand_values() {
  for (const named_value& v : kValues) average_host_value(v.name, v.value);
}

}  // namespace platform
