// SPDX-License-Identifier: MIT
// One stream buffer bound to one standard handle: a 512-byte block holding
// either pending output or read-ahead input, never both.
#pragma once

#include <cstring>

#include "console/handle_io.h"

namespace console {

class filebuf {
 public:
  static constexpr int kBlock = 512;
  static constexpr int eof = -1;

  // Binds the buffer to handle h and to the 512 data bytes at block, which
  // the caller owns. Starts empty.
  filebuf(int h, char* block) : handle_(h), base_(block) {}

  int handle() const { return handle_; }
  char* block() const { return base_; }

  // Stores c at the put position. Result: c as an unsigned byte, or eof
  // when the character was refused.
  int sputc(int c) {
    if (pptr_ < epptr_) {
      *pptr_++ = static_cast<char>(c);
      if (c == '\n') lf_pending_ = true;
      return static_cast<unsigned char>(c);
    }
    return overflow(c);
  }

  // Stores n bytes of s: in one piece when they fit, else what fits and the
  // rest a character at a time. Result: how many were stored before the
  // first refusal. Inline, since every prompt comes this way and mostly
  // fits.
  long sputn(const char* s, long n) {
    if (n > 0 && n <= epptr_ - pptr_) {
      std::memcpy(pptr_, s, static_cast<std::size_t>(n));
      pptr_ += n;
      // Known where a literal is written, so a prompt pays nothing here.
      if (std::memchr(s, '\n', static_cast<std::size_t>(n))) lf_pending_ = true;
      return n;
    }
    return store_spilling(s, n);
  }

  // Meets a full (or not yet set up) put area: writes all pending output,
  // resets the put area to the whole block and stores c. Result: c as an
  // unsigned byte, or eof when the write failed and c was refused.
  int overflow(int c);

  // Writes all pending output. Result: 0, or eof when the handle refused
  // some of it; what it did not take stays pending. Inline, since every read
  // flushes the tie and the handle mostly takes everything; output with no
  // LF in it skips the text mode's search for one.
  int sync() {
    long len = pending();
    if (len <= 0) return 0;
    int n = static_cast<int>(len);
    long took = lf_pending_ ? _write(handle_, pbase_, n) : _write_plain(handle_, pbase_, n);
    if (took == len) {
      pptr_ = pbase_;
      lf_pending_ = false;
      return 0;
    }
    return keep_untaken(took);
  }

  // The next input character without consuming it; eof at end of input.
  int sgetc() {
    return gptr_ < egptr_ ? static_cast<unsigned char>(*gptr_) : underflow();
  }
  // Consumes the character sgetc returned.
  void stossc() {
    if (gptr_ < egptr_) ++gptr_;
  }

  // The get area, for readers that scan it directly: the next unread byte,
  // the end of what is buffered, and the position to continue from.
  const char* gptr() const { return gptr_; }
  const char* egptr() const { return egptr_; }
  void setgptr(const char* p) { gptr_ = const_cast<char*>(p); }

  // Fetches the next block of handle 0 when the get area is used up, after
  // writing any pending output. Result: the next character, or eof when the
  // read yielded nothing; a later call asks the handle again.
  int underflow();

  // Count of pending output bytes (for the end-of-run check and tests).
  long pending() const { return pptr_ - pbase_; }

 private:
  // sputn's way when the bytes do not fit (or the put area is not set up).
  long store_spilling(const char* s, long n);
  // sync's way when the handle took only `took` bytes: they leave the
  // buffer and the rest stays pending. Result: eof.
  int keep_untaken(long took);

  int handle_;
  char* base_;
  char* pbase_ = nullptr;
  char* pptr_ = nullptr;
  char* epptr_ = nullptr;
  // Set when a byte stored since the put area was last empty may be an LF;
  // clear only when none is.
  bool lf_pending_ = false;
  char* gptr_ = nullptr;
  char* egptr_ = nullptr;
};

}  // namespace console
