// SPDX-License-Identifier: MIT
// The key decoder over a terminal in a non-canonical mode.
#include "platform/posix/keys.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/ioctl.h>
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

// The bytes known to stand in the terminal's queue, unread: counted once
// per burst (FIONREAD), so that bytes already there are read without a
// wait. `counted` tells that the count was taken after the latest read (a
// 0 then means nothing more has come); a count run down by reads is taken
// again before it is trusted to be 0.
long queued = 0;
bool counted = false;
// Set after a stop: the shell may have read from the queue meanwhile.
volatile sig_atomic_t recount = 0;

// Called before any wait for a byte: the caller's work that must not sit
// behind it (the echo of the keys taken so far).
void (*before_wait)() = nullptr;

// Takes the count of fd's queued bytes afresh.
void count_queued(int fd) {
  int n = 0;
  queued = ::ioctl(fd, FIONREAD, &n) == 0 && n > 0 ? n : 0;
  counted = true;
}

// True when a byte of fd can be read without waiting for it.
bool byte_queued(int fd) {
  if (recount) {
    recount = 0;
    queued = 0;
    counted = false;
  }
  if (queued == 0 && !counted) count_queued(fd);
  return queued > 0;
}

// The next byte of fd: a kept one first, then one already queued;
// otherwise waits up to ms milliseconds (forever when ms < 0). Result: the
// byte, or -1 when none came in time or the terminal yields no more.
int next_byte(int fd, int ms) {
  if (nkept > 0) {
    int c = kept[0];
    for (int i = 1; i < nkept; ++i) kept[i - 1] = kept[i];
    --nkept;
    return c;
  }
  bool ready = byte_queued(fd);
  if (!ready && ms == 0) return -1;  // counted just now: nothing has come
  if (!ready && ms > 0) {
    if (before_wait) before_wait();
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
    if (r == 1) {
      // A byte that came after a wait starts a burst: the rest of it is
      // counted once, here.
      if (ready) {
        --queued;
        counted = false;
      } else {
        count_queued(fd);
      }
      return c;
    }
    if (r < 0 && errno == EINTR) continue;  // the byte is still to come
    queued = 0;
    counted = false;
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

// The signal mask as it was before the first wait held SIGCONT, SIGTSTP and
// SIGWINCH back; they stay held from that wait until keys_let_signals_in,
// so a line typed by hand costs no mask change per key.
sigset_t let_in;
bool holding = false;

void stop_holding() {
  if (!holding) return;
  holding = false;
  sigprocmask(SIG_SETMASK, &let_in, nullptr);
}

// Waits for input on fd unless woken() holds first. Result: true when woken.
bool wait_or_wake(int fd, bool (*woken)()) {
  if (before_wait) before_wait();
  if (!holding) {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGCONT);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGWINCH);
    sigprocmask(SIG_BLOCK, &held, &let_in);
    holding = true;
  }
  for (;;) {
    if (woken()) {
      // A signal of the same event held back till now (the continue that
      // follows a stop's own handler) comes in here and marks again what
      // the caller is about to deal with: the mark is taken with it.
      stop_holding();
      woken();
      return true;
    }
    struct pollfd p = {fd, POLLIN, 0};
    // The signals are let in only while ppoll waits; it is never restarted
    // after a handler, so a stop, a continue or a resize ends it here.
    int r = ::ppoll(&p, 1, nullptr, &let_in);
    if (r > 0 || (r < 0 && errno != EINTR)) return false;  // the read tells what came
  }
}

}  // namespace

key keys_read(int fd, bool (*woken)(), void (*idle)()) {
  before_wait = idle;
  if (woken && nkept == 0) {
    // With bytes queued there is no wait, but a mark made meanwhile is
    // still seen before the next key.
    if (byte_queued(fd) ? woken() : wait_or_wake(fd, woken)) return of(key_kind::woken);
  }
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

void keys_let_signals_in() { stop_holding(); }

void keys_queue_changed() { recount = 1; }

void keys_reset() {
  nkept = 0;
  queued = 0;
  counted = false;
}

}  // namespace platform
