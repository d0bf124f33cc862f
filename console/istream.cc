// SPDX-License-Identifier: MIT
// Input from cin: skipping white space and the whole-number grammar.
#include <bit>
#include <cstring>

#include "console/streams.h"

namespace console {
namespace {

bool is_white(int c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// Digit values by character: 0 to 15 for '0'-'9', 'a'-'f', 'A'-'F'; 0xFF
// for every other byte. One look-up answers for all three bases.
struct digit_table {
  unsigned char v[256];
  constexpr digit_table() : v() {
    for (int c = 0; c < 256; ++c) v[c] = 0xFF;
    for (int c = '0'; c <= '9'; ++c) v[c] = static_cast<unsigned char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) v[c] = static_cast<unsigned char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) v[c] = static_cast<unsigned char>(c - 'A' + 10);
  }
};
constexpr digit_table kDigits;

// The value of c (a byte, or filebuf::eof) as a digit of base b, or -1.
inline int digit_of(int c, unsigned b) {
  if (c < 0) return -1;
  unsigned d = kDigits.v[c];
  return d < b ? static_cast<int>(d) : -1;
}

// A reader's view of the get area: scans the buffered bytes through local
// pointers and goes back to the buffer only when they are used up.
class cursor {
 public:
  explicit cursor(filebuf* b) : b_(b), p_(b->gptr()), e_(b->egptr()) {}
  ~cursor() { b_->setgptr(p_); }

  int peek() {
    if (p_ < e_) return static_cast<unsigned char>(*p_);
    return refill();
  }
  void next() { ++p_; }  // only after peek gave a character

  // The buffered bytes from the next one on, without a refill.
  const char* here() const { return p_; }
  long buffered() const { return e_ - p_; }
  void skip(long n) { p_ += n; }

 private:
  int refill() {
    b_->setgptr(p_);
    int c = b_->underflow();
    p_ = b_->gptr();
    e_ = b_->egptr();
    return c;
  }
  filebuf* b_;
  const char* p_;
  const char* e_;
};

// Gathers the digits of base B from the first one, d, on: value * B + digit
// in 32 bits, wrapping, with no overflow check. The first byte that is no
// digit (or the end of input) ends the number and stays unread.
template <unsigned B>
std::uint32_t accumulate(cursor& in, int d) {
  std::uint32_t value = 0;
  do {
    value = value * B + static_cast<std::uint32_t>(d);
    in.next();
    d = digit_of(in.peek(), B);
  } while (d >= 0);
  return value;
}

// The eight bytes at p as one number, the first the least significant,
// whatever the machine's byte order: the steps below count digits from the
// lowest byte up. One load, its bytes reversed where the machine puts the
// most significant first.
inline std::uint64_t first_byte_lowest(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

// How many of the eight bytes at p (0 to 8) are decimal digits before the
// first that is not, and their number: the run's first k digits as one
// value, in 32 bits. A run of digits of any length costs no branch per
// digit.
struct digit_run {
  int k;
  std::uint32_t value;
};
inline digit_run eight_digits(const char* p) {
  std::uint64_t a = first_byte_lowest(p) ^ 0x3030303030303030ull;  // a digit's byte is now 0-9
  std::uint64_t bad =
      (a & 0xF0F0F0F0F0F0F0F0ull) |
      (((a & 0x0F0F0F0F0F0F0F0Full) + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull);
  int k = bad ? std::countr_zero(bad) / 8 : 8;
  if (k == 0) return {0, 0};
  // Keep the k digits, moved up so the first is the most significant
  // byte's neighbour order expects; bytes shifted in are leading zeros.
  std::uint64_t v = (a << (8 * (8 - k))) & (k == 8 ? ~0ull : ~0ull << (8 * (8 - k)));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
  v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
  return {k, static_cast<std::uint32_t>(v)};
}

constexpr std::uint32_t kPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Decimal digits eight bytes at a time while eight bytes are buffered, then
// one at a time. Each step takes the run's first k digits as value * 10^k +
// their number, in 32 bits, wrapping like the digit-by-digit rule.
std::uint32_t accumulate_decimal(cursor& in, int d) {
  std::uint32_t value = 0;
  while (in.buffered() >= 8) {
    digit_run r = eight_digits(in.here());
    if (r.k == 0) return value;
    value = value * kPow10[r.k] + r.value;
    in.skip(r.k);
    if (r.k < 8) return value;
  }
  d = digit_of(in.peek(), 10);
  while (d >= 0) {
    value = value * 10 + static_cast<std::uint32_t>(d);
    in.next();
    d = digit_of(in.peek(), 10);
  }
  return value;
}

// The common read, on the buffered bytes alone: white space (when skipped),
// an optional sign, and a decimal number of up to seven digits, not led by
// 0 (unless the decimal flag is set), whose end is among the next eight
// buffered bytes. Result: true when it was read, target stored and the get
// position moved past it; false when anything else stands there, and then
// nothing is consumed, for the general path to take it from the start.
// The digits go a byte at a time, with no bounds test: eight-byte steps
// made this read about a third dearer on a 32-bit machine (a 386 among
// them) and only about 2% cheaper on a 64-bit one.
inline bool quick_decimal(filebuf& b, std::uint32_t flags, std::int32_t& target) {
  const char* p = b.gptr();
  const char* e = b.egptr();
  if (flags & ios::skipws) {
    while (p < e && is_white(static_cast<unsigned char>(*p))) ++p;
  }
  if (e - p < 9) return false;  // a sign and eight bytes
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  unsigned d = static_cast<unsigned char>(*p) - '0';
  unsigned lowest = (flags & ios::dec) ? 0 : 1;  // after a 0, a base prefix may follow
  if (d > 9 || d < lowest) return false;
  // Eight bytes are buffered from p on, so only a digit count bounds the loop.
  std::uint32_t value = d;
  for (int k = 1; k < 8; ++k) {
    d = static_cast<unsigned char>(p[k]) - '0';
    if (d > 9) {
      b.setgptr(p + k);
      target = static_cast<std::int32_t>(negative ? 0u - value : value);
      return true;
    }
    value = value * 10 + d;
  }
  return false;  // eight digits or more: the general path takes the run
}

}  // namespace

void istream::eatwhite() {
  cursor in(bp);
  for (;;) {
    int c = in.peek();
    if (c == filebuf::eof) {
      setstate(eofbit | failbit);
      return;
    }
    if (!is_white(c)) return;
    in.next();
  }
}

int istream::ipfx(int need) {
  if (state != 0) return 0;  // nothing consumed, nothing flushed
  // The tie is flushed on every read, even with characters still buffered:
  // the prompt must be out before the number is taken. Every read here
  // passes need 0, so need decides nothing further; in particular no input
  // is fetched before the flush.
  (void)need;
  if (x_tie) x_tie->flush();
  return skip_leading_white();
}

int istream::skip_leading_white() {
  if (x_flags & skipws) eatwhite();
  return state == 0;
}

// Inlined into both targets' reads: the call would cost about as much as
// the common read itself.
[[gnu::always_inline]] inline bool istream::read_long(std::int32_t& target) {
  if (state != 0) return false;  // as ipfx: nothing consumed or flushed
  if (x_tie) x_tie->flush();
  if (!(x_flags & (hex | oct)) && quick_decimal(*bp, x_flags, target)) return true;
  return read_general(target);
}

// The rest of the prefix step and the whole grammar, over a cursor that
// refills the buffer as it goes.
bool istream::read_general(std::int32_t& target) {
  if (!skip_leading_white()) return false;
  cursor in(bp);
  int c = in.peek();
  bool negative = c == '-';
  if (c == '-' || c == '+') {
    in.next();
    c = in.peek();
  }

  unsigned base;
  if (x_flags & hex) base = 16;
  else if (x_flags & oct) base = 8;
  else if ((x_flags & dec) || c != '0') base = 10;
  else {
    in.next();  // the leading 0
    c = in.peek();
    if (c == 'x' || c == 'X') {
      in.next();
      c = in.peek();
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
  std::uint32_t value;
  switch (base) {
    case 10: value = accumulate_decimal(in, d); break;
    case 8: value = accumulate<8>(in, d); break;
    default: value = accumulate<16>(in, d); break;
  }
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
