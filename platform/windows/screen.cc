// SPDX-License-Identifier: MIT
// The console's screen, through the console's own buffer calls: no escape
// sequences.
#include "platform/windows/screen.h"

namespace platform {

WORD clear_attribute(WORD under_cursor) {
  return static_cast<WORD>(under_cursor & 0xFF & ~BACKGROUND_INTENSITY);
}

bool screen_state_of(HANDLE out, screen_state* s) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(out, &info)) return false;
  WORD attr = info.wAttributes;
  DWORD got = 0;
  if (!::ReadConsoleOutputAttribute(out, &attr, 1, info.dwCursorPosition, &got) || got != 1) {
    attr = info.wAttributes;  // the colours new text gets, as the next best
  }
  s->out = out;
  s->window = info.srWindow;
  s->attribute = clear_attribute(attr);
  return true;
}

void screen_clear(const screen_state& s) {
  if (s.out == nullptr) return;
  const COORD corner = {s.window.Left, s.window.Top};
  // The cursor goes to the corner before the fill. A console drawn on a
  // terminal (wine's) starts its first erase wherever the terminal's cursor
  // is, which it takes to be where the console's own cursor stands: after
  // a shell's output those differ, and the top row would keep its text. A
  // move to where the cursor already stands sends the terminal nothing, so
  // it goes to the window's last row first and then to the corner.
  ::SetConsoleCursorPosition(s.out, COORD{s.window.Left, s.window.Bottom});
  ::SetConsoleCursorPosition(s.out, corner);
  // Row by row: the window may be narrower than the buffer, whose lines
  // would otherwise run on past its right edge.
  DWORD width = static_cast<DWORD>(s.window.Right - s.window.Left + 1);
  for (SHORT row = s.window.Top; row <= s.window.Bottom; ++row) {
    COORD at = {s.window.Left, row};
    DWORD done;
    ::FillConsoleOutputCharacterA(s.out, ' ', width, at, &done);
    ::FillConsoleOutputAttribute(s.out, s.attribute, width, at, &done);
  }
  ::SetConsoleCursorPosition(s.out, corner);
}

}  // namespace platform
