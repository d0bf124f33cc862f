// SPDX-License-Identifier: MIT
// The console's input records translated into the key wait's keys.
#include "platform/windows/keys.h"

namespace platform {
namespace {

constexpr WORD kEscape = 27;

bool modifier_only(WORD vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL:
    case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN:
    case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// A key of the numeric keypad that enters a digit of an Alt+numpad
// character: the digit keys, or with Num Lock off the same keys as the
// keypad's arrows and the like (which the console tells from the separate
// arrow keys by the enhanced-key flag).
bool keypad_digit(WORD vk, DWORD mods) {
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return true;
  if (mods & ENHANCED_KEY) return false;
  switch (vk) {
    case VK_INSERT: case VK_END: case VK_DOWN: case VK_NEXT: case VK_LEFT:
    case VK_CLEAR: case VK_RIGHT: case VK_HOME: case VK_UP: case VK_PRIOR:
      return true;
    default:
      return false;
  }
}

// The first byte of character ch in code page cp; a character the code page
// cannot hold comes as the code page's default character.
unsigned char first_byte(WCHAR ch, UINT cp) {
  char bytes[8];
  int n = ::WideCharToMultiByte(cp, 0, &ch, 1, bytes, sizeof bytes, nullptr, nullptr);
  if (n <= 0) return '?';
  return static_cast<unsigned char>(bytes[0]);
}

}  // namespace

bool key_of_record(const INPUT_RECORD& r, UINT code_page, console_key* out) {
  if (r.EventType != KEY_EVENT) return false;
  const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
  WCHAR ch = k.uChar.UnicodeChar;
  if (!k.bKeyDown) {
    // Alt+numpad: Alt's release carries the character entered.
    if (k.wVirtualKeyCode == VK_MENU && ch != 0) {
      *out = {console_key::character, first_byte(ch, code_page)};
      return true;
    }
    return false;
  }
  if (modifier_only(k.wVirtualKeyCode)) return false;
  // Ctrl-Break is the console's break, which ends the run through the
  // control handler even with processed input off: its record is no key,
  // or the wait could hand out a 0 before the run ends.
  if (k.wVirtualKeyCode == VK_CANCEL) return false;
  DWORD mods = k.dwControlKeyState;
  bool alt = mods & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  bool ctrl = mods & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  // AltGr reaches the console as Ctrl with Alt; Alt alone makes a key
  // without a character, whatever the key's own character, except for the
  // keypad's digits, which compose the character that Alt's release brings.
  if (alt && !ctrl && keypad_digit(k.wVirtualKeyCode, mods)) return false;
  if (alt && !ctrl) {
    *out = {console_key::no_character, 0};
    return true;
  }
  if (k.wVirtualKeyCode == VK_ESCAPE && !alt) {
    *out = {console_key::character, kEscape};
    return true;
  }
  if (ch == 0) {
    *out = {console_key::no_character, 0};
    return true;
  }
  *out = {console_key::character, first_byte(ch, code_page)};
  return true;
}

}  // namespace platform
