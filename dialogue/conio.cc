// SPDX-License-Identifier: MIT
#include "dialogue/conio.h"

#include "platform/handles.h"
#include "platform/posix/keys.h"
#include "platform/posix/screen.h"
#include "platform/posix/terminal.h"

namespace dialogue {
namespace {

constexpr int kEndOfInput = 26;  // Ctrl-Z, this system's end-of-input byte
constexpr int kEscape = 27;

// The code of one key from the terminal, already in single-key mode: a
// character gives its (first) byte, Escape 27, and every key with a
// sequence of its own 0, its whole sequence being taken in with it.
int read_key() {
  platform::key k = platform::read_key(platform::terminal_fd());
  switch (k.kind) {
    case platform::key_kind::text: return k.bytes[0];
    case platform::key_kind::escape: return kEscape;
    case platform::key_kind::none: return kEndOfInput;
    default: return 0;
  }
}

}  // namespace

void clrscr() { platform::screen_clear(); }

int getch() {
  if (platform::key_mode_begin()) {
    int key = read_key();
    platform::key_mode_end();
    return key;
  }
  unsigned char c;
  return platform::read(0, &c, 1) == 1 ? c : kEndOfInput;
}

}  // namespace dialogue
