// SPDX-License-Identifier: MIT
// The console's input modes, its control events, the typed line and the key.
#include "platform/windows/console_input.h"

#include "platform/windows/keys.h"

namespace platform {
namespace {

// Bits that the line and the key modes set or clear; the rest of the
// console's own mode (insert, quick edit, ...) stays as the user had it.
constexpr DWORD kLineBits = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;

HANDLE input = nullptr;
DWORD saved_mode = 0;
DWORD line_mode = 0;
// Written once before the handlers are installed, read from their threads.
volatile LONG changed = 0;
// Set while the key wait reads, read from the control handler's thread.
volatile LONG in_key_wait = 0;

// The record of the key Ctrl-C, as a console reports it with processed
// input off.
INPUT_RECORD ctrl_c_record() {
  INPUT_RECORD r = {};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = TRUE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = 'C';
  r.Event.KeyEvent.uChar.UnicodeChar = 3;
  r.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
  return r;
}

// A fault that nothing handles ends the process: the mode goes back first.
LONG WINAPI on_unhandled(EXCEPTION_POINTERS*) {
  console_input_restore();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

control_course control_course_of(DWORD event, bool key_wait) {
  return event == CTRL_C_EVENT && key_wait ? control_course::key : control_course::end;
}

BOOL WINAPI console_control(DWORD event) {
  if (control_course_of(event, in_key_wait != 0) == control_course::key) {
    INPUT_RECORD r = ctrl_c_record();
    DWORD put = 0;
    if (::WriteConsoleInputW(input, &r, 1, &put) && put == 1) return TRUE;
  }
  console_input_restore();
  return FALSE;
}

bool console_input_start(HANDLE in) {
  DWORD mode;
  if (!::GetConsoleMode(in, &mode)) return false;
  input = in;
  saved_mode = mode;
  // Without the virtual-terminal input, which would hand the cooked read
  // escape sequences for the editing keys instead of letting it edit.
  line_mode = (mode | kLineBits) & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT);
  ::SetConsoleCtrlHandler(console_control, TRUE);
  ::SetUnhandledExceptionFilter(on_unhandled);
  changed = 1;
  ::SetConsoleMode(in, line_mode);
  return true;
}

void console_input_restore() {
  if (changed) ::SetConsoleMode(input, saved_mode);
}

long console_read_line(HANDLE in, void* buf, DWORD n) {
  for (;;) {
    DWORD got = 0;
    // ReadConsoleA rather than ReadFile: the latter turns a line of Ctrl-Z
    // into a read of nothing, which a break would then be taken for.
    BOOL ok = ::ReadConsoleA(in, buf, n, &got, nullptr);
    if (ok && got > 0) return static_cast<long>(got);
    if (!ok && ::GetLastError() != ERROR_OPERATION_ABORTED) return -1;
    // Broken by Ctrl-C or Ctrl-Break: the control handler's thread is
    // ending the process. Waited out briefly, then read again should the
    // process go on after all.
    ::Sleep(50);
  }
}

console_key console_input_key() {
  if (!changed) return {};
  in_key_wait = 1;
  ::SetConsoleMode(input, line_mode & ~kLineBits);
  console_key key{console_key::ended, 0};
  UINT cp = ::GetConsoleCP();
  for (;;) {
    INPUT_RECORD r;
    DWORD got = 0;
    if (!::ReadConsoleInputW(input, &r, 1, &got) || got == 0) break;
    if (key_of_record(r, cp, &key)) break;
  }
  ::SetConsoleMode(input, line_mode);
  in_key_wait = 0;
  return key;
}

}  // namespace platform
