// SPDX-License-Identifier: MIT
// The key decoder over a terminal in a non-canonical mode.
#include "platform/posix/keys.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kEsc = 0x1B;

// Bytes read while looking for the end of a key that belong to the next
// key: at most two are ever kept.
unsigned char kept[4];
int nkept = 0;

void keep(int c) {
  if (c >= 0 && nkept < static_cast<int>(sizeof kept)) kept[nkept++] = static_cast<unsigned char>(c);
}

long now_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// The next byte of fd: a kept one first; otherwise waits up to ms
// milliseconds (forever when ms < 0). Result: the byte, or -1 when none came
// in time or the terminal yields no more.
int next_byte(int fd, int ms) {
  if (nkept > 0) {
    int c = kept[0];
    for (int i = 1; i < nkept; ++i) kept[i - 1] = kept[i];
    --nkept;
    return c;
  }
  if (ms >= 0) {
    long deadline = now_ms() + ms;
    for (;;) {
      struct pollfd p = {fd, POLLIN, 0};
      long left = deadline - now_ms();
      int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
      if (r > 0) break;
      if (r == 0) return -1;
      if (errno != EINTR) return -1;  // a signal (a stop, say) only cut the wait short
    }
  }
  for (;;) {
    unsigned char c;
    ssize_t r = ::read(fd, &c, 1);
    if (r == 1) return c;
    if (r < 0 && errno == EINTR) continue;  // the byte is still to come
    return -1;
  }
}

// How many continuation bytes a UTF-8 character led by lead carries.
int utf8_rest(int lead) {
  return lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
}

// Completes the character led by b[0] into k; a byte that cannot continue it
// is kept for the next key.
void take_utf8(int fd, key& k) {
  for (int rest = utf8_rest(k.bytes[0]); rest > 0; --rest) {
    int c = next_byte(fd, kSequenceMs);
    if (c < 0x80 || c > 0xBF) {
      keep(c);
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
key control_sequence(int fd) {
  char params[16];
  int np = 0;
  int c = next_byte(fd, kSequenceMs);
  if (c == '[') {
    next_byte(fd, kSequenceMs);
    return of(key_kind::other);
  }
  bool plain = true;  // only digits: no modifier, no private marker
  while (c >= 0x20 && c <= 0x3F) {
    if (c < '0' || c > '9') plain = false;
    if (np < static_cast<int>(sizeof params)) params[np++] = static_cast<char>(c);
    c = next_byte(fd, kSequenceMs);
  }
  if (c < 0x40 || c > 0x7E) {
    keep(c);  // no final byte: what came is dropped, a stray byte is not
    return of(key_kind::other);
  }
  if (c == 'M' && np == 0) {  // a mouse report: three more bytes
    for (int i = 0; i < 3; ++i) next_byte(fd, kSequenceMs);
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
key single_shift(int fd) {
  int c = next_byte(fd, kSequenceMs);
  bool plain = true;
  while (c >= 0x30 && c <= 0x3F) {
    plain = false;
    c = next_byte(fd, kSequenceMs);
  }
  if (c < 0x40 || c > 0x7E) {
    keep(c);
    return of(key_kind::other);
  }
  if (!plain) return of(key_kind::other);
  return cursor_key(c);
}

// What follows an Escape byte: a sequence, an Alt combination, a second
// Escape, or nothing at all.
key after_escape(int fd) {
  int b = next_byte(fd, kEscapeMs);
  if (b < 0) return of(key_kind::escape);
  if (b == '[') return control_sequence(fd);
  if (b == 'O') return single_shift(fd);
  if (b == kEsc) {
    // Alt with a cursor or function key sends its sequence after an extra
    // Escape; without one it was Escape pressed twice, which is one Escape.
    int c = next_byte(fd, kEscapeMs);
    if (c == '[') {
      control_sequence(fd);
      return of(key_kind::other);
    }
    if (c == 'O') {
      single_shift(fd);
      return of(key_kind::other);
    }
    keep(c);
    return of(key_kind::escape);
  }
  // Alt with a character: the character is dropped with it.
  key alt;
  alt.bytes[0] = static_cast<unsigned char>(b);
  alt.len = 1;
  take_utf8(fd, alt);
  return of(key_kind::other);
}

// Waits for input on fd unless woken() holds first. Result: true when woken.
bool wait_or_wake(int fd, bool (*woken)()) {
  sigset_t held, old;
  sigemptyset(&held);
  sigaddset(&held, SIGCONT);
  sigaddset(&held, SIGTSTP);
  sigaddset(&held, SIGWINCH);
  sigprocmask(SIG_BLOCK, &held, &old);
  bool woke = false;
  for (;;) {
    if (woken()) {
      woke = true;
      break;
    }
    struct pollfd p = {fd, POLLIN, 0};
    // The signals are let in only while ppoll waits; it is never restarted
    // after a handler, so a stop, a continue or a resize ends it here.
    int r = ::ppoll(&p, 1, nullptr, &old);
    if (r > 0 || (r < 0 && errno != EINTR)) break;  // the read tells what came
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  // A signal of the same event held back till now (the continue that
  // follows a stop's own handler) marks again what the caller is about to
  // deal with: the mark is taken with it.
  if (woke) woken();
  return woke;
}

}  // namespace

key keys_read(int fd, bool (*woken)()) {
  if (woken && nkept == 0 && wait_or_wake(fd, woken)) return of(key_kind::woken);
  int c = next_byte(fd, -1);
  if (c < 0) return of(key_kind::none);
  if (c == kEsc) return after_escape(fd);
  key k;
  k.kind = key_kind::text;
  k.bytes[0] = static_cast<unsigned char>(c);
  k.len = 1;
  take_utf8(fd, k);
  return k;
}

bool keys_take_if_next(int fd, unsigned char c) {
  int b = next_byte(fd, 0);
  if (b == c) return true;
  keep(b);
  return false;
}

void keys_reset() { nkept = 0; }

}  // namespace platform
