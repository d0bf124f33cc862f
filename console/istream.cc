#include "console/streams.h"

namespace console {
namespace {

bool is_white(int c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// The value of c as a digit of base b, or -1 when it is none.
int digit_of(int c, unsigned b) {
  int d;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  else return -1;
  return d < static_cast<int>(b) ? d : -1;
}

}  // namespace

void istream::eatwhite() {
  for (;;) {
    int c = bp->sgetc();
    if (c == filebuf::eof) {
      setstate(eofbit | failbit);
      return;
    }
    if (!is_white(c)) return;
    bp->stossc();
  }
}

int istream::ipfx(int need) {
  if (state != 0) return 0;  // nothing consumed, nothing flushed
  // With need 0 the tie is flushed on every read, even with characters
  // still buffered: the prompt must be out before the number is taken.
  if (x_tie && (need == 0 || bp->sgetc() == filebuf::eof)) x_tie->flush();
  if (x_flags & skipws) eatwhite();
  return state == 0;
}

bool istream::read_long(std::int32_t& target) {
  if (!ipfx(0)) return false;
  filebuf* b = bp;
  int c = b->sgetc();
  bool negative = c == '-';
  if (c == '-' || c == '+') {
    b->stossc();
    c = b->sgetc();
  }

  unsigned base;
  if (x_flags & hex) base = 16;
  else if (x_flags & oct) base = 8;
  else if ((x_flags & dec) || c != '0') base = 10;
  else {
    b->stossc();  // the leading 0
    c = b->sgetc();
    if (c == 'x' || c == 'X') {
      b->stossc();
      c = b->sgetc();
      base = 16;
    } else if (c >= '0' && c <= '7') {
      base = 8;
    } else {
      target = 0;  // a lone 0; what follows stays unread
      return true;
    }
  }

  int d = digit_of(c, base);
  if (d < 0) {
    if (c != filebuf::eof) setstate(failbit);
    else setstate(base == 10 ? (eofbit | failbit) : (eofbit | badbit));
    return false;
  }
  std::uint32_t value = 0;
  do {
    value = value * base + static_cast<std::uint32_t>(d);  // wraps, unchecked
    b->stossc();
    c = b->sgetc();
    d = digit_of(c, base);
  } while (d >= 0);
  if (negative) value = 0u - value;
  target = static_cast<std::int32_t>(value);
  return true;
}

istream& istream::operator>>(std::int32_t& target) {
  read_long(target);
  return *this;
}

istream& istream::operator>>(std::int16_t& target) {
  std::int32_t wide;
  if (read_long(wide)) target = static_cast<std::int16_t>(static_cast<std::uint16_t>(wide));
  return *this;
}

}  // namespace console
