// SPDX-License-Identifier: MIT
// The stream buffers over the handles: their heap areas, filling and flushing.
#include "console/filebuf.h"

#include <cstring>

#include "console/handle_io.h"

namespace console {

long filebuf::sputn(const char* s, long n) {
  long room = epptr_ - pptr_;
  if (n <= room) {
    std::memcpy(pptr_, s, static_cast<std::size_t>(n));
    pptr_ += n;
    return n;
  }
  if (room > 0) {
    std::memcpy(pptr_, s, static_cast<std::size_t>(room));
    pptr_ += room;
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
  return static_cast<unsigned char>(c);
}

int filebuf::sync() {
  long len = pending();
  if (len <= 0) return 0;
  long took = _write(handle_, pbase_, static_cast<int>(len));
  if (took == len) {
    pptr_ = pbase_;
    return 0;
  }
  // Keep only what the handle did not take, so a later flush neither loses
  // nor repeats a byte.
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
