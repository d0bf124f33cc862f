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
  DWORD mods = k.dwControlKeyState;
  bool alt = mods & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  bool ctrl = mods & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  // AltGr reaches the console as Ctrl with Alt; Alt alone makes a key
  // without a character, whatever the key's own character.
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
