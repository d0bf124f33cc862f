// SPDX-License-Identifier: MIT
// Start-up, in its fixed order: the handles, the arithmetic unit's
// settings, the console, then the streams.
#include "console/streams.h"
#include "dialogue/dialogue.h"
#include "fpenv/fpenv.h"
#include "platform/console.h"
#include "platform/handles.h"

namespace dialogue {

void start() {
  platform::handles_start();  // before anything opens a file
  fpenv::start();
  platform::console_start();
  if (!console::setup()) fpenv::abort();
}

}  // namespace dialogue
