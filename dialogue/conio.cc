// SPDX-License-Identifier: MIT
#include "dialogue/conio.h"

#include "platform/handles.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace dialogue {
namespace {

constexpr int kEndOfInput = 26;  // Ctrl-Z, this system's end-of-input byte
constexpr int kEscape = 27;
constexpr int kFollowMs = 50;    // a sequence's bytes arrive together

// The next byte of handle 0 if one arrives within kFollowMs; -1 otherwise.
int next_byte() {
  if (!platform::wait_input(0, kFollowMs)) return -1;
  unsigned char c;
  return platform::read(0, &c, 1) == 1 ? c : -1;
}

// Drops the continuation bytes of a UTF-8 character led by lead.
void drop_utf8_rest(int lead) {
  int rest = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  for (; rest > 0; --rest) {
    int c = next_byte();
    if (c < 0x80 || c > 0xBF) return;
  }
}

// Drops what follows an escape byte: a control sequence (ESC [ ... final,
// where the Linux console's function keys add one more "["), a
// single-shift sequence (ESC O x), or the key of an Alt combination.
void drop_escape_rest(int b) {
  if (b == '[') {
    int c = next_byte();
    if (c == '[') {
      next_byte();
      return;
    }
    while (c >= 0x20 && c < 0x40) c = next_byte();  // parameters, intermediates
    return;
  }
  if (b == 'O') {
    next_byte();
    return;
  }
  drop_utf8_rest(b);
}

// One key from the terminal, already in single-key mode.
int read_key() {
  unsigned char c;
  if (platform::read(0, &c, 1) != 1) return kEndOfInput;
  if (c == kEscape) {
    int b = next_byte();
    if (b < 0) return kEscape;
    drop_escape_rest(b);
    return 0;
  }
  drop_utf8_rest(c);
  return c;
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
