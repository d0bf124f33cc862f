// SPDX-License-Identifier: MIT
// The stream buffers over the handles: their heap areas, filling and flushing.
#include "console/filebuf.h"

#include <cstring>

#include "console/handle_io.h"

namespace console {

long filebuf::store_spilling(const char* s, long n) {
  long room = epptr_ - pptr_;
  if (n <= 0) return 0;
  if (room > 0) {
    std::memcpy(pptr_, s, static_cast<std::size_t>(room));
    pptr_ += room;
    if (std::memchr(s, '\n', static_cast<std::size_t>(room))) lf_pending_ = true;
  }
  for (long i = room > 0 ? room : 0; i < n; ++i) {
    if (sputc(s[i]) == eof) return i;
  }
  return n;
}

int filebuf::overflow(int c) {
  if (pending() > 0 && sync() != 0) return eof;
  gptr_ = egptr_ = nullptr;  // the block now holds output
  pbase_ = pptr_ = base_;
  epptr_ = base_ + kBlock;
  *pptr_++ = static_cast<char>(c);
  lf_pending_ = c == '\n';
  return static_cast<unsigned char>(c);
}

int filebuf::keep_untaken(long took) {
  // Keep only what the handle did not take, so a later flush neither loses
  // nor repeats a byte.
  long len = pending();
  std::memmove(pbase_, pbase_ + took, static_cast<std::size_t>(len - took));
  pptr_ = pbase_ + (len - took);
  return eof;
}

int filebuf::underflow() {
  if (gptr_ < egptr_) return static_cast<unsigned char>(*gptr_);
  if (pending() > 0 && sync() != 0) return eof;
  pbase_ = pptr_ = epptr_ = nullptr;  // the block now holds input
  int got = _read(handle_, base_, kBlock);
  if (got <= 0) {
    gptr_ = egptr_ = nullptr;
    return eof;
  }
  gptr_ = base_;
  egptr_ = base_ + got;
  return static_cast<unsigned char>(*gptr_);
}

}  // namespace console
