// SPDX-License-Identifier: MIT
// The cells a character takes on a terminal, and reading one UTF-8
// character: what the cursor model counts a line's characters with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace terminal {

// A byte of the form that continues a UTF-8 character (10xxxxxx).
constexpr bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// How many continuation bytes the UTF-8 character led by `lead` carries;
// 0 for a byte that leads none (ASCII, a continuation byte, and the bytes
// no well-formed character starts with: 0xC0, 0xC1, 0xF5 to 0xFF).
constexpr int utf8_rest(unsigned char lead) {
  return lead >= 0xF0 && lead < 0xF5   ? 3
         : lead >= 0xE0 && lead < 0xF0 ? 2
         : lead >= 0xC2 && lead < 0xE0 ? 1
                                       : 0;
}

// Whether byte i of s continues the character begun before it: a
// continuation byte within the reach of a lead byte, with only
// continuation bytes between. One that continues nothing (a Latin-1 byte
// where UTF-8 was expected) is a character of its own: a terminal shows it
// as one replacement cell.
bool continues(const char* s, std::size_t i);

// The cells the character cp takes: 2 for East Asian wide and fullwidth
// ones, 0 for combining marks and format characters, 1 for all others (the
// East Asian ambiguous ones among them, as terminals show them outside East
// Asian locales).
int char_cells(std::uint32_t cp);

// The cells the character that begins at s[0] (n > 0 bytes to read) takes:
// 0 for a byte that continues a UTF-8 character; 1 for a byte that starts
// no well-formed character, which a terminal shows as one replacement cell.
// Control bytes are the caller's to handle.
int cells_at(const char* s, std::size_t n);

// What a byte that continues no character is drawn as: U+FFFD, the
// replacement character, one cell on every UTF-8 terminal, where the byte
// itself is shown as that by some and dropped by others (tmux).
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The cells byte i of s[0..n) adds as a terminal shows the bytes in turn:
// the character's at its first byte, none at a byte that continues it, one
// for a continuation byte that continues nothing.
int cells_in(const char* s, std::size_t i, std::size_t n);

}  // namespace terminal
