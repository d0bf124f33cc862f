// SPDX-License-Identifier: MIT
// The dialogue's two console operations over the console services.
#include "dialogue/conio.h"

#include "platform/console.h"
#include "platform/handles.h"

namespace dialogue {
namespace {

constexpr int kEndOfInput = 26;  // Ctrl-Z, this system's end-of-input byte

}  // namespace

void clrscr() { platform::console_clear(); }

int getch() {
  platform::console_key k = platform::console_read_key();
  switch (k.kind) {
    case platform::console_key::character: return k.byte;
    case platform::console_key::no_character: return 0;
    case platform::console_key::ended: return kEndOfInput;
    case platform::console_key::no_console: break;
  }
  unsigned char c;
  return platform::handle_read(0, &c, 1) == 1 ? c : kEndOfInput;
}

}  // namespace dialogue
