// SPDX-License-Identifier: MIT
// The key decoder: bytes from the port in, whole keys out.
#include "terminal/keys.h"

namespace terminal {
namespace {

constexpr int kEsc = 0x1B;
constexpr int kWake = -2;  // next_byte(): the port's wake ended the wait

void keep(key_source& src, int c) {
  key_decoder& d = src.decoder;
  if (c >= 0 && d.nkept < static_cast<int>(sizeof d.kept)) d.kept[d.nkept++] = static_cast<unsigned char>(c);
}

// The next byte: a kept one first, then one that has arrived already;
// otherwise, once the pending bytes are written, waits for one up to ms
// milliseconds (no wait when 0, no limit when ms < 0), with the port's
// wake when asked. Result: the byte; -1 when none came in time or the
// terminal yields no more; kWake when an event ended the wait.
int next_byte(key_source& src, long ms, bool wake = false) {
  key_decoder& d = src.decoder;
  if (d.nkept > 0) {
    int c = d.kept[0];
    for (int i = 1; i < d.nkept; ++i) d.kept[i - 1] = d.kept[i];
    --d.nkept;
    return c;
  }
  terminal_port& p = src.port;
  unsigned char c;
  long r = p.arrived(&c, 1, terminal_port::kNow, wake);
  if (r == 0 && ms != 0) {
    if (src.pending && !src.pending->empty()) {
      p.write(src.pending->data(), src.pending->size());
      src.pending->clear();
    }
    r = p.arrived(&c, 1, ms < 0 ? terminal_port::kForever : p.now() + ms, wake);
  }
  if (r > 0) return c;
  return r == terminal_port::kWoken ? kWake : -1;
}

// Completes the character led by b[0] into k; a byte that cannot continue it
// is kept for the next key.
void take_utf8(key_source& src, key& k) {
  for (int rest = utf8_rest(k.bytes[0]); rest > 0; --rest) {
    int c = next_byte(src, kSequenceMs);
    if (c < 0 || !is_continuation(static_cast<unsigned char>(c))) {
      keep(src, c);
      return;
    }
    k.bytes[k.len++] = static_cast<unsigned char>(c);
  }
}

key of(key_kind kind) {
  key k;
  k.kind = kind;
  return k;
}

// The final letter of a cursor key, the same after ESC [ and after ESC O.
key cursor_key(int c) {
  switch (c) {
    case 'A': return of(key_kind::up);
    case 'B': return of(key_kind::down);
    case 'C': return of(key_kind::right);
    case 'D': return of(key_kind::left);
    case 'H': return of(key_kind::home);
    case 'F': return of(key_kind::end);
    default: return of(key_kind::other);
  }
}

// The rest of a control sequence after ESC [: parameter bytes (0x30-0x3F),
// intermediate bytes (0x20-0x2F), one final byte (0x40-0x7E). The Linux
// console's F1-F5 are ESC [ [ and one letter.
key control_sequence(key_source& src) {
  char params[16];
  int np = 0;
  int c = next_byte(src, kSequenceMs);
  if (c == '[') {
    next_byte(src, kSequenceMs);
    return of(key_kind::other);
  }
  bool plain = true;  // only digits: no modifier, no private marker
  while (c >= 0x20 && c <= 0x3F) {
    if (c < '0' || c > '9') plain = false;
    if (np < static_cast<int>(sizeof params)) params[np++] = static_cast<char>(c);
    c = next_byte(src, kSequenceMs);
  }
  if (c < 0x40 || c > 0x7E) {
    keep(src, c);  // no final byte: what came is dropped, a stray byte is not
    return of(key_kind::other);
  }
  if (c == 'M' && np == 0) {  // a mouse report: three more bytes
    for (int i = 0; i < 3; ++i) next_byte(src, kSequenceMs);
    return of(key_kind::other);
  }
  if (!plain) return of(key_kind::other);
  if (np == 0) return cursor_key(c);
  if (c == '~' && np == 1) {
    switch (params[0]) {
      case '1': case '7': return of(key_kind::home);
      case '4': case '8': return of(key_kind::end);
      case '3': return of(key_kind::del);
      default: break;
    }
  }
  return of(key_kind::other);
}

// The rest after ESC O: the application-mode cursor keys and F1-F4, some
// terminals putting a modifier digit before the letter (ESC O 5 P).
key single_shift(key_source& src) {
  int c = next_byte(src, kSequenceMs);
  bool plain = true;
  while (c >= 0x30 && c <= 0x3F) {
    plain = false;
    c = next_byte(src, kSequenceMs);
  }
  if (c < 0x40 || c > 0x7E) {
    keep(src, c);
    return of(key_kind::other);
  }
  if (!plain) return of(key_kind::other);
  return cursor_key(c);
}

// What follows an Escape byte: a sequence, an Alt combination, a second
// Escape, or nothing at all within escape_ms. A key arriving together with
// the Escape was sent with it (Alt and that key); one that comes later on
// its own is a key of its own, kept for the next call, unless it begins a
// sequence, which a slow link may well deliver late.
key after_escape(key_source& src, long escape_ms) {
  int b = next_byte(src, 0);
  bool together = b >= 0;
  if (!together) b = next_byte(src, escape_ms);
  if (b < 0) return of(key_kind::escape);
  if (b == '[') return control_sequence(src);
  if (b == 'O') return single_shift(src);
  if (!together) {
    keep(src, b);
    return of(key_kind::escape);
  }
  if (b == kEsc) {
    // Alt with a cursor or function key sends its sequence after an extra
    // Escape; without one it was Escape pressed twice, which is one Escape.
    int c = next_byte(src, kEscapeMs);
    if (c == '[') {
      control_sequence(src);
      return of(key_kind::other);
    }
    if (c == 'O') {
      single_shift(src);
      return of(key_kind::other);
    }
    keep(src, c);
    return of(key_kind::escape);
  }
  // Alt with a character: the character is dropped with it.
  key alt;
  alt.bytes[0] = static_cast<unsigned char>(b);
  alt.len = 1;
  take_utf8(src, alt);
  return of(key_kind::other);
}

}  // namespace

key keys_read(key_source& src, bool wake, long escape_ms) {
  int c = next_byte(src, -1, wake);
  if (c == kWake) return of(key_kind::woken);
  if (c < 0) return of(key_kind::none);
  if (c == kEsc && escape_ms >= 0) return after_escape(src, escape_ms);
  key k;
  k.kind = key_kind::text;
  k.bytes[0] = static_cast<unsigned char>(c);
  k.len = 1;
  take_utf8(src, k);
  return k;
}

bool keys_take_if_next(key_source& src, unsigned char c) {
  int b = next_byte(src, 0);
  if (b == c) return true;
  keep(src, b);
  return false;
}

}  // namespace terminal
