// SPDX-License-Identifier: MIT
// The key wait's translation of the console's input records, on records as
// a Windows console delivers them (some of which wine's console never
// sends: Ctrl-C as a key, Escape with its character, AltGr).
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/windows/keys.h"

namespace {

using platform::console_key;

INPUT_RECORD key(bool down, WORD vk, WCHAR ch, DWORD mods = 0) {
  INPUT_RECORD r = {};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = down;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  r.Event.KeyEvent.dwControlKeyState = mods;
  return r;
}

constexpr UINT kOem = 437, kWestern = 1252, kUtf8 = 65001;
constexpr auto C = console_key::character;
constexpr auto N = console_key::no_character;

TEST(KeyRecords, WhatEachKeyGives) {
  const struct {
    const char* name;
    INPUT_RECORD record;
    UINT cp;
    console_key::kind_t kind;
    unsigned char byte;
  } cases[] = {
      {"a", key(true, 'A', L'a'), kOem, C, 'a'},
      {"Shift+a", key(true, 'A', L'A', SHIFT_PRESSED), kOem, C, 'A'},
      {"Enter", key(true, VK_RETURN, L'\r'), kOem, C, 13},
      {"Ctrl-C, processed input off", key(true, 'C', 3, LEFT_CTRL_PRESSED), kOem, C, 3},
      {"Escape with its character", key(true, VK_ESCAPE, 27), kOem, C, 27},
      {"Escape without one (wine)", key(true, VK_ESCAPE, 0), kOem, C, 27},
      {"Backspace", key(true, VK_BACK, 8), kOem, C, 8},
      {"e acute in the OEM code page", key(true, 0, 0x00E9), kOem, C, 0x82},
      {"e acute in the Western code page", key(true, 0, 0x00E9), kWestern, C, 0xE9},
      {"e acute in UTF-8: the first byte", key(true, 0, 0x00E9), kUtf8, C, 0xC3},
      {"a character the code page lacks", key(true, 0, 0x0416), kWestern, C, '?'},
      {"AltGr+Q (@ on a German layout)", key(true, 'Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), kOem, C, '@'},
      {"AltGr+E (euro in 1252)", key(true, 'E', 0x20AC, RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), kWestern, C, 0x80},
      {"Alt+x", key(true, 'X', L'x', LEFT_ALT_PRESSED), kOem, N, 0},
      {"right Alt alone with x (no AltGr layout)", key(true, 'X', L'x', RIGHT_ALT_PRESSED), kOem, N, 0},
      {"Alt+Escape", key(true, VK_ESCAPE, 27, LEFT_ALT_PRESSED), kOem, N, 0},
      {"Up", key(true, VK_UP, 0, ENHANCED_KEY), kOem, N, 0},
      {"Left with NumLock on", key(true, VK_LEFT, 0, ENHANCED_KEY | NUMLOCK_ON), kOem, N, 0},
      {"F1", key(true, VK_F1, 0), kOem, N, 0},
      {"Ctrl+F5", key(true, VK_F5, 0, LEFT_CTRL_PRESSED), kOem, N, 0},
      {"Delete", key(true, VK_DELETE, 0, ENHANCED_KEY), kOem, N, 0},
      {"Alt+Left, the arrow key itself", key(true, VK_LEFT, 0, LEFT_ALT_PRESSED | ENHANCED_KEY), kOem, N, 0},
      {"Alt+numpad 65, on Alt's release", key(false, VK_MENU, L'A'), kOem, C, 'A'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console_key k{console_key::ended, 99};
    ASSERT_TRUE(platform::key_of_record(c.record, c.cp, &k));
    EXPECT_EQ(k.kind, c.kind);
    EXPECT_EQ(k.byte, c.byte);
  }
}

TEST(KeyRecords, RecordsThatAreNoKeyOfTheirOwnArePassedOver) {
  INPUT_RECORD focus = {};
  focus.EventType = FOCUS_EVENT;
  INPUT_RECORD resize = {};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  INPUT_RECORD mouse = {};
  mouse.EventType = MOUSE_EVENT;
  const struct { const char* name; INPUT_RECORD record; } cases[] = {
      {"a released", key(false, 'A', L'a')},
      {"Escape released", key(false, VK_ESCAPE, 0)},
      {"Shift", key(true, VK_SHIFT, 0, SHIFT_PRESSED)},
      {"Ctrl", key(true, VK_CONTROL, 0, LEFT_CTRL_PRESSED)},
      {"Alt", key(true, VK_MENU, 0, LEFT_ALT_PRESSED)},
      {"AltGr's Ctrl and Alt", key(true, VK_MENU, 0, RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)},
      {"Alt released without a character", key(false, VK_MENU, 0)},
      {"a keypad digit with Alt", key(true, VK_NUMPAD6, 0, LEFT_ALT_PRESSED | NUMLOCK_ON)},
      {"a keypad digit with Alt, Num Lock off", key(true, VK_LEFT, 0, LEFT_ALT_PRESSED)},
      {"Ctrl-Break, the console's break", key(true, VK_CANCEL, 0, LEFT_CTRL_PRESSED)},
      {"the Windows key", key(true, VK_LWIN, 0)},
      {"Caps Lock", key(true, VK_CAPITAL, 0)},
      {"Num Lock", key(true, VK_NUMLOCK, 0)},
      {"focus", focus},
      {"window size", resize},
      {"mouse", mouse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console_key k{console_key::ended, 99};
    EXPECT_FALSE(platform::key_of_record(c.record, kOem, &k));
    EXPECT_EQ(k.kind, console_key::ended) << "left as it was";
  }
}

// The keypad's ten digit keys, with Num Lock on (the digits) and off (the
// same keys as the keypad's arrows, Home, Page Up, ...), and the separate
// keys of the same codes, which the console marks as enhanced.
constexpr WORD kKeypadOn[10] = {VK_NUMPAD0, VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4,
                                VK_NUMPAD5, VK_NUMPAD6, VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9};
constexpr WORD kKeypadOff[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                 VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};

TEST(KeyRecords, EveryKeypadDigitHeldWithAltComposesAndIsPassedOver) {
  for (int d = 0; d <= 9; ++d) {
    SCOPED_TRACE(d);
    for (WORD repeat : {1, 5}) {  // pressed, and held (the console repeats it)
      INPUT_RECORD on = key(true, kKeypadOn[d], 0, LEFT_ALT_PRESSED | NUMLOCK_ON);
      INPUT_RECORD off = key(true, kKeypadOff[d], 0, LEFT_ALT_PRESSED);
      on.Event.KeyEvent.wRepeatCount = off.Event.KeyEvent.wRepeatCount = repeat;
      console_key k{console_key::ended, 99};
      EXPECT_FALSE(platform::key_of_record(on, kOem, &k)) << "Num Lock on";
      EXPECT_FALSE(platform::key_of_record(off, kOem, &k)) << "Num Lock off";
      EXPECT_FALSE(platform::key_of_record(key(false, kKeypadOn[d], 0, LEFT_ALT_PRESSED), kOem, &k));
      EXPECT_EQ(k.kind, console_key::ended);
    }
    if (d == 5) continue;  // the keypad's 5 has no key of its own elsewhere
    // The separate arrow and editing keys are keys, Alt or not.
    console_key k{console_key::ended, 99};
    EXPECT_TRUE(platform::key_of_record(
        key(true, kKeypadOff[d], 0, LEFT_ALT_PRESSED | ENHANCED_KEY), kOem, &k));
    EXPECT_EQ(k.kind, N);
  }
}

// The first key of a run of records, as the key wait takes it.
console_key first_key(std::initializer_list<INPUT_RECORD> records, UINT cp) {
  console_key k{console_key::ended, 0};
  for (const INPUT_RECORD& r : records) {
    if (platform::key_of_record(r, cp, &k)) return k;
  }
  return {console_key::ended, 0};
}

TEST(KeyRecords, AnAltNumpadEntryIsOneKey) {
  const DWORD alt = LEFT_ALT_PRESSED | NUMLOCK_ON;
  // Alt, keypad 9, keypad 7, Alt let go with the character entered.
  console_key k = first_key({key(true, VK_MENU, 0, alt), key(true, VK_NUMPAD9, 0, alt),
                             key(false, VK_NUMPAD9, 0, alt), key(true, VK_NUMPAD7, 0, alt),
                             key(false, VK_NUMPAD7, 0, alt), key(false, VK_MENU, L'a', NUMLOCK_ON),
                             key(true, 'B', L'b')},
                            kOem);
  EXPECT_EQ(k.kind, C);
  EXPECT_EQ(k.byte, 'a');
  // The same with Num Lock off: keypad Page Up (9) and Home (7).
  k = first_key({key(true, VK_MENU, 0, LEFT_ALT_PRESSED), key(true, VK_PRIOR, 0, LEFT_ALT_PRESSED),
                 key(true, VK_HOME, 0, LEFT_ALT_PRESSED), key(false, VK_MENU, L'a')},
                kOem);
  EXPECT_EQ(k.kind, C);
  EXPECT_EQ(k.byte, 'a');
}

}  // namespace
