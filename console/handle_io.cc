// SPDX-License-Identifier: MIT
// Text mode over the handles: CRs dropped and 0x1A ending the input on the
// way in, LF expanded to CR LF on the way out.
#include "console/handle_io.h"

#include <algorithm>
#include <cstring>

#include "platform/handles.h"

namespace console {
namespace {

constexpr char kCR = 0x0D, kLF = 0x0A, kCtrlZ = 0x1A;
constexpr int kStage = 128;

bool eof_mark[3];
// The last byte delivered on the handle was no LF: a line was handed over
// without its end (the console's line input does so for its end-of-file
// key typed after text). An end of input that follows it at once is the
// same key typed again, and ends the input for good.
bool open_line[3];
platform::refusal refused[3];

// Per output handle: the CR of an expanded LF was taken but the LF itself
// was not. The caller still holds that LF as the first byte it retries, and
// the retry must send the LF alone, or the CR would reach the handle twice.
bool cr_out[3];

// What hand_off does when the handle took only `took` of the staged bytes:
// records why, and counts the source bytes whose whole expansion was taken.
// Kept out of the common path, which every write goes through.
[[gnu::cold]] int partly_taken(int h, const platform::refusal& why, std::size_t took,
                               const char* src, int nsrc, bool head_cr_out) {
  if (refused[h].kind == platform::refusal::none) refused[h] = why;
  int whole = 0;
  std::size_t out = 0;
  while (whole < nsrc) {
    std::size_t w = src[whole] == kLF && !(whole == 0 && head_cr_out) ? 2 : 1;
    if (out + w > took) {
      cr_out[h] = w == 2 && out + 1 == took;
      break;
    }
    out += w;
    ++whole;
  }
  return whole;
}

// Hands staged bytes [0, len) to the system. The staged bytes came from the
// source bytes src[0, nsrc); an LF at src[0] was staged without its CR when
// head_cr_out is set. Result: how many source bytes are wholly out. When the
// handle stops between the CR and the LF of an expansion, cr_out[h] records
// it.
int hand_off(int h, const char* stage, int len, const char* src, int nsrc, bool head_cr_out) {
  platform::refusal why;
  std::size_t took = platform::handle_write(h, stage, static_cast<std::size_t>(len), &why);
  if (took == static_cast<std::size_t>(len)) return nsrc;
  return partly_taken(h, why, took, src, nsrc, head_cr_out);
}

// An end of input (a read of nothing, or a failed one) on handle h: for
// good when it comes right after a line handed over without its end.
int ended(int h) {
  if (open_line[h]) eof_mark[h] = true;
  return 0;
}

// Notes how the out bytes just delivered in buf end. Result: out.
int delivered(int h, const char* buf, int out) {
  if (out > 0) open_line[h] = buf[out - 1] != kLF;
  return out;
}

}  // namespace

void handles_reset() {
  for (int h = 0; h < 3; ++h) {
    eof_mark[h] = false;
    open_line[h] = false;
    refused[h] = {};
    cr_out[h] = false;
  }
}

int _read(int h, char* buf, int cap) {
  if (eof_mark[h]) return 0;
  long got = platform::handle_read(h, buf, static_cast<std::size_t>(cap));
  if (got <= 0) return ended(h);
  // Most blocks hold neither a CR nor a 0x1A: find the first of either
  // with the library's vector scan and leave the bytes before it in place.
  std::size_t n = static_cast<std::size_t>(got);
  const void* cr = std::memchr(buf, kCR, n);
  const void* z = std::memchr(buf, kCtrlZ, n);
  if (!cr && !z) return delivered(h, buf, static_cast<int>(got));
  const char* first = !cr ? static_cast<const char*>(z)
                      : !z ? static_cast<const char*>(cr)
                           : std::min(static_cast<const char*>(cr), static_cast<const char*>(z));
  int out = static_cast<int>(first - buf);
  for (long i = out; i < got; ++i) {
    char c = buf[i];
    if (c == kCtrlZ) {
      eof_mark[h] = true;
      break;
    }
    if (c != kCR) {
      buf[out++] = c;
      continue;
    }
    // A CR as the last byte may be the first half of a CR LF split across
    // two reads: the next byte comes along unexamined. The dropped CR leaves
    // room for it.
    if (i == got - 1 && platform::handle_read(h, buf + out, 1) == 1) ++out;
  }
  return delivered(h, buf, out);
}

namespace {

// _write's way for everything but a short piece with no LF: a retry after
// a stop between CR and LF, a long piece, or LFs to expand.
[[gnu::noinline]] int write_text(int h, const char* buf, int n) {
  if (n <= 0) return 0;
  // A retry that starts with the LF whose CR already went out sends it bare.
  bool head_cr_out = false;
  if (cr_out[h]) {
    head_cr_out = buf[0] == kLF;
    cr_out[h] = false;
  }
  if (!std::memchr(buf, kLF, static_cast<std::size_t>(n))) {
    // Nothing to expand: the source itself goes out in the same 128-byte
    // pieces the staging area would have handed over.
    for (int from = 0; from < n; from += kStage) {
      int len = n - from < kStage ? n - from : kStage;
      int took = hand_off(h, buf + from, len, buf + from, len, false);
      if (took != len) return from + took;
    }
    return n;
  }
  char stage[kStage + 2];
  int len = 0;
  int from = 0;  // first source byte in the staging area
  for (int i = 0; i < n; ++i) {
    if (buf[i] == kLF && !(i == 0 && head_cr_out)) stage[len++] = kCR;
    stage[len++] = buf[i];
    if (len >= kStage) {
      int took = hand_off(h, stage, len, buf + from, i + 1 - from, head_cr_out && from == 0);
      if (took != i + 1 - from) return from + took;
      from = i + 1;
      len = 0;
    }
  }
  if (len > 0) return from + hand_off(h, stage, len, buf + from, n - from, head_cr_out && from == 0);
  return n;
}

}  // namespace

int _write_plain(int h, const char* buf, int n) {
  // A prompt or a number: one piece, handed over as it is; a piece of up to
  // 128 bytes is what the staging area would have handed over in one go too.
  // Only the first refusal on a handle is kept, so the system is asked why
  // only while none is.
  if (n > 0 && n <= kStage && !cr_out[h]) {
    platform::refusal* why = refused[h].kind == platform::refusal::none ? &refused[h] : nullptr;
    return static_cast<int>(platform::handle_write(h, buf, static_cast<std::size_t>(n), why));
  }
  return write_text(h, buf, n);
}

int _write(int h, const char* buf, int n) {
  if (n > 0 && !std::memchr(buf, kLF, static_cast<std::size_t>(n))) return _write_plain(h, buf, n);
  return write_text(h, buf, n);
}

platform::refusal write_error(int h) { return refused[h]; }

}  // namespace console
