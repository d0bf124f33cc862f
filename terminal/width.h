// SPDX-License-Identifier: MIT
// The cells a character takes on a terminal, and reading one UTF-8
// character: what the cursor model counts a line's characters with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace terminal {

// A byte that continues a UTF-8 character: it takes no cell of its own.
constexpr bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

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

}  // namespace terminal
