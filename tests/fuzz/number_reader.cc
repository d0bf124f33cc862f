// SPDX-License-Identifier: MIT
// Fuzz target: arbitrary bytes as the content of handle 0 (a real file),
// read by any sequence of 16- and 32-bit number reads under any base flag.
// Every stored value and state bit must match the reference model below,
// written apart from the stream code: it first works out the whole
// character stream the text-mode handle delivers, then parses it.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/streams.h"
#include "platform/posix/handles.h"

namespace {

using console::ios;

// What handle 0 delivers of a file's bytes, block by block of 512: CRs
// dropped, a CR that ends a block followed by the next file byte as it is,
// everything from the first 0x1A (examined) on never delivered.
std::string delivered(const std::uint8_t* d, std::size_t n) {
  std::string s;
  std::size_t pos = 0;
  while (pos < n) {
    std::size_t end = pos + 512 < n ? pos + 512 : n;
    for (std::size_t i = pos; i < end; ++i) {
      if (d[i] == 0x1A) return s;
      if (d[i] != '\r') {
        s += static_cast<char>(d[i]);
      } else if (i == end - 1 && end < n) {
        s += static_cast<char>(d[end]);  // unexamined
        ++end;
        break;
      }
    }
    pos = end;
  }
  return s;
}

struct model {
  std::string s;
  std::size_t p = 0;
  std::uint16_t state = 0;
  std::uint32_t flags = ios::skipws;

  int peek() const { return p < s.size() ? static_cast<unsigned char>(s[p]) : -1; }

  static int value_in(int c, int base) {
    int v = 99;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
    return v < base ? v : -1;
  }

  // Result: true with *out set when a number was stored.
  bool read(std::int64_t* out) {
    if (state) return false;
    while (peek() == ' ' || (peek() >= 9 && peek() <= 13)) ++p;
    if (peek() < 0) { state |= ios::eofbit | ios::failbit; return false; }
    bool minus = false;
    if (peek() == '+' || peek() == '-') { minus = peek() == '-'; ++p; }
    int base = 10;
    std::uint32_t bf = flags & ios::basefield;
    if (bf & ios::hex) base = 16;
    else if (bf & ios::oct) base = 8;
    else if (!(bf & ios::dec) && peek() == '0') {
      ++p;
      if (peek() == 'x' || peek() == 'X') { ++p; base = 16; }
      else if (peek() >= '0' && peek() <= '7') base = 8;
      else { *out = 0; return true; }
    }
    if (value_in(peek(), base) < 0) {
      if (peek() >= 0) state |= ios::failbit;
      else state |= base == 10 ? (ios::eofbit | ios::failbit) : (ios::eofbit | ios::badbit);
      return false;
    }
    std::uint64_t v = 0;
    while (value_in(peek(), base) >= 0) { v = (v * base + value_in(peek(), base)) % (1ull << 32); ++p; }
    if (minus) v = ((1ull << 32) - v) % (1ull << 32);
    *out = static_cast<std::int64_t>(v);
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  unsigned ops = data[0];               // bit i: read i is 32-bit
  unsigned base_choice = data[1] & 3;   // none, dec, oct, hex
  const std::uint8_t* text = data + 2;
  std::size_t n = size - 2;

  int fd = ::memfd_create("input", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (n && ::write(fd, text, n) != static_cast<ssize_t>(n)) std::abort();
  ::lseek(fd, 0, SEEK_SET);
  int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  platform::bind_handle(0, fd);
  platform::bind_handle(1, out);
  platform::bind_handle(2, out);
  if (!console::setup()) std::abort();

  static const std::uint32_t kBase[] = {0, ios::dec, ios::oct, ios::hex};
  console::cin.setf(kBase[base_choice]);
  model m;
  m.s = delivered(text, n);
  m.flags |= kBase[base_choice];

  for (int i = 0; i < 8; ++i) {
    std::int64_t want = 0;
    bool stored = m.read(&want);
    if (ops & (1u << i)) {
      std::int32_t got = 0x5A5A5A5A;
      console::cin >> got;
      if (stored ? got != static_cast<std::int32_t>(static_cast<std::uint32_t>(want)) : got != 0x5A5A5A5A) std::abort();
    } else {
      std::int16_t got = 0x5A5A;
      console::cin >> got;
      auto w16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(want));
      if (stored ? got != w16 : got != 0x5A5A) std::abort();
    }
    if (console::cin.state != m.state) std::abort();
  }
  console::cleanup();
  ::close(fd);
  ::close(out);
  return 0;
}
