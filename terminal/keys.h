// SPDX-License-Identifier: MIT
// Keys as a terminal sends them: one decoder, shared by the line editor and
// the single-key wait, that turns the bytes of a terminal into whole keys,
// so that no part of an escape sequence is ever taken for typing. It never
// waits itself: it asks its port for bytes up to deadlines on the port's
// clock.
#pragma once

#include "terminal/buffer.h"
#include "terminal/port.h"

namespace terminal {

enum class key_kind {
  text,     // a character: bytes[0..len) (one byte, or one UTF-8 character)
  escape,   // Escape alone, or pressed twice
  left, right, home, end, del, up, down,
  other,    // any other key with a sequence of its own: F-keys, Alt, Ctrl+arrows
  none,     // the terminal gave no more input (hung up, or a failed read)
  woken,    // no key: an event of the port ended the wait for one
};

struct key {
  key_kind kind = key_kind::none;
  unsigned char bytes[4] = {};
  int len = 0;
};

// Follow-up waits. After an Escape byte the next byte must come within the
// caller's escape wait for a sequence to begin: kEscapeMs where Escape alone
// is an answer that should come promptly (the key wait), kSequenceMs where
// Escape does nothing and a slow link's arrow key matters more (the line
// editor). Once a sequence has begun, each further byte is awaited for up
// to kSequenceMs, which a slow remote link still meets.
constexpr long kEscapeMs = 100;
constexpr long kSequenceMs = 500;

// Bytes read while looking for the end of a key that belong to the next
// key: at most two are ever kept.
struct key_decoder {
  unsigned char kept[4] = {};
  int nkept = 0;
};

// Where a key's bytes come from: the port, with the decoder's kept bytes
// first. `pending`, when given, holds bytes for the terminal not yet
// written (the echo of the keys taken so far): they go out through the
// port before any wait for a byte, so the program never sits waiting
// behind its own echo.
struct key_source {
  terminal_port& port;
  key_decoder& decoder;
  buffer<char>* pending = nullptr;
};

// The next key, and exactly its bytes, plus at most a byte or two kept in
// the decoder for the next call. Bytes that have arrived already are taken
// without a wait. Result: the key; kind none when the terminal yields no
// more bytes.
//
// With wake, the first byte of a key is awaited with the port's wake (an
// event ends the wait): the result is then kind woken. Bytes kept from
// the last key are taken without asking the port at all.
//
// After Escape: ESC [ and ESC O begin a sequence whenever the second byte
// comes within escape_ms; any other byte is Alt with that key (kind other)
// when it had arrived already as the Escape was taken, and otherwise
// Escape, the byte then kept as the next key. With escape_ms < 0 an Escape
// byte is a character like any other (the key after lnext).
key keys_read(key_source& src, bool wake, long escape_ms = kEscapeMs);

// Takes the byte c if it is the next one and has already arrived (no
// waiting). Result: true when it was taken.
bool keys_take_if_next(key_source& src, unsigned char c);

}  // namespace terminal
