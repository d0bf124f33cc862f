// SPDX-License-Identifier: MIT
// The console services on the Windows console: its input modes, its screen
// (opened as the console itself, so that a redirected handle 1 changes
// nothing) and the single key.
#include "platform/console.h"

#include "platform/windows/console_input.h"
#include "platform/windows/handles.h"
#include "platform/windows/screen.h"

namespace platform {
namespace {

screen_state screen;

}  // namespace

void console_start() {
  if (is_console(0)) console_input_start(handle_of(0));
  HANDLE out = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;  // no console: nothing to clear
  if (!screen_state_of(out, &screen)) {
    ::CloseHandle(out);
    screen = {};
  }
}

void console_clear() { screen_clear(screen); }

console_key console_read_key() {
  if (!is_console(0)) return {};
  return console_input_key();
}

}  // namespace platform
