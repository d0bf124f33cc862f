// SPDX-License-Identifier: MIT
// Keys as a terminal sends them: one decoder, shared by the line editor and
// the single-key wait, that turns the bytes of handle 0's terminal into
// whole keys, so that no part of an escape sequence is ever taken for typing.
#pragma once

namespace platform {

enum class key_kind {
  text,     // a character: bytes[0..len) (one byte, or one UTF-8 character)
  escape,   // Escape alone, or pressed twice
  left, right, home, end, del, up, down,
  other,    // any other key with a sequence of its own: F-keys, Alt, Ctrl+arrows
  none,     // the terminal gave no more input (hung up, or a failed read)
  woken,    // no key: woken() held while a key was awaited
};

struct key {
  key_kind kind = key_kind::none;
  unsigned char bytes[4] = {};
  int len = 0;
};

// Follow-up waits. After an Escape byte the next byte must come within
// kEscapeMs for a sequence to begin, so Escape alone answers promptly; once
// a sequence has begun, each further byte is awaited for up to kSequenceMs,
// which a slow remote link still meets.
constexpr int kEscapeMs = 100;
constexpr int kSequenceMs = 500;

// Waits for the next key on descriptor fd (a terminal in a non-canonical
// mode) and reads exactly its bytes, plus at most a byte or two that it
// keeps for the next call. Bytes already queued are read without a wait:
// the queue is counted once per burst. Interrupted reads and waits are
// retried. Result: the key; kind none when the terminal yields no more
// bytes.
//
// woken, when given, is asked before each key's first byte and again
// whenever a signal cuts the wait for it short; when it holds, the result
// is kind woken at once. The first such wait holds SIGCONT, SIGTSTP and
// SIGWINCH back, letting them in only while it waits, so a signal that
// comes between the check and the wait still ends the wait rather than
// slipping by until the next key; they stay held until
// keys_let_signals_in.
//
// idle, when given, is called before every wait for a byte (the first of a
// key, or the rest of a sequence), so that what the caller has yet to write
// goes out before the program sits waiting.
key keys_read(int fd, bool (*woken)() = nullptr, void (*idle)() = nullptr);

// Lets in the signals that a wait with woken began to hold back; their
// handlers run now if they came meanwhile.
void keys_let_signals_in();

// Takes the byte c if it is the next one and has already arrived (no
// waiting). Result: true when it was taken.
bool keys_take_if_next(int fd, unsigned char c);

// The terminal's queue may have been read by another process (the shell,
// while this one was stopped): it is counted afresh before the next byte.
// Async-signal-safe.
void keys_queue_changed();

// Forgets bytes kept back and counted from earlier calls (tests start
// afresh with it).
void keys_reset();

}  // namespace platform
