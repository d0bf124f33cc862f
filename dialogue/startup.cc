// SPDX-License-Identifier: MIT
#include "console/streams.h"
#include "dialogue/dialogue.h"
#include "fpenv/fpenv.h"
#include "platform/handles.h"
#include "platform/posix/screen.h"
#include "platform/posix/terminal.h"

namespace dialogue {

void start() {
  platform::start_handles();  // before anything opens a descriptor
  fpenv::start();
  platform::terminal_start();
  platform::screen_start();
  if (!console::setup()) fpenv::abort();
}

}  // namespace dialogue
