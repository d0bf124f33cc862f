// SPDX-License-Identifier: MIT
// The key wait's reading of the console's input records: which records are
// keys, and what each key gives.
#pragma once

#include <windows.h>

#include "platform/console.h"

namespace platform {

// What record r gives the key wait, its character taken as its first byte
// in code page `code_page`. Result: false for a record that is no key of
// its own (not a key event, a key released, a modifier alone, a digit of
// an Alt+numpad entry, Ctrl-Break), which the wait passes over; otherwise
// true with *out set:
// - a key with a character gives that character, AltGr combinations (Ctrl
//   and Alt together) included, and Escape gives 27 even where the console
//   reports it without a character;
// - Alt with a key, arrows, function keys and every other key without a
//   character give no_character;
// - the character of an Alt+numpad entry, which comes with Alt's release,
//   is a key too; the keypad's digits typed with Alt are passed over.
bool key_of_record(const INPUT_RECORD& r, UINT code_page, console_key* out);

}  // namespace platform
