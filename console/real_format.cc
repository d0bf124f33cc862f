// SPDX-License-Identifier: MIT
#include "console/real_format.h"

#include <bit>
#include <cstring>

#include "console/streams.h"

namespace console {
namespace {

// T[k] = 0.5 * 10^-k, each the extended real nearest to it.
constexpr long double T[21] = {
    0.5L,     0.05L,    0.005L,   0.0005L,  0.00005L, 5e-6L,  5e-7L,
    5e-8L,    5e-9L,    5e-10L,   5e-11L,   5e-12L,   5e-13L, 5e-14L,
    5e-15L,   5e-16L,   5e-17L,   5e-18L,   5e-19L,   5e-20L, 5e-21L};

constexpr long double ten = 10.0L;

// The fields of an extended real as stored.
struct bits {
  std::uint64_t sig;   // significand, explicit leading bit at 63
  unsigned exp;        // biased exponent, 15 bits
  bool sign;
};

bits fields(long double x) {
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &x, sizeof raw);
  bits b;
  std::memcpy(&b.sig, raw, 8);
  std::uint16_t se;
  std::memcpy(&se, raw + 8, 2);
  b.exp = se & 0x7FFFu;
  b.sign = (se & 0x8000u) != 0;
  return b;
}

// A number the arithmetic unit takes as one: not an infinity, NaN, or an
// encoding with a nonzero exponent and no leading bit (which it rejects).
bool is_number(const bits& b) {
  return b.exp != 0x7FFF && (b.exp == 0 || (b.sig >> 63) != 0);
}

// Power-of-two exponent e2 = floor(log2 |x|) of a nonzero number.
int power_of_two(const bits& b) {
  if (b.exp != 0) return static_cast<int>(b.exp) - 16383;
  return -16382 - std::countl_zero(b.sig);  // below the normal range
}

// The working record of one insertion: x = m * 10^E.
struct record {
  int E = 0;
  long double m = 0;
  bool negative = false;
  bool zero = false;
  bool full = false;
  int P = 6;
  char letter = 'e';
};

// 10^n by repeated squaring of ten: one power per scaling, no tables.
long double power_of_ten(int n) {
  long double b = ten, p = 1.0L;
  while (n != 0) {
    if (n & 1) {
      p = b * p;
      n -= 1;
    } else {
      b = b * b;
      n /= 2;
    }
  }
  return p;
}

// Scales x by 10^-E. A power beyond 10^4096 would overflow before the
// division could bring it back, so only the extremes of the extended range
// are scaled in more than one step.
long double scale(long double x, int E) {
  constexpr int kStep = 4096;
  int n = E < 0 ? -E : E;
  while (n > 0) {
    int k = n > kStep ? kStep : n;
    long double p = power_of_ten(k);
    x = E < 0 ? x * p : x / p;
    n -= k;
  }
  return x;
}

// Decomposition: E from e2 as e2 * 2466 / 8192 (just under log10 2), then
// one scaling by 10^-E and at most one step by ten, leaving 1 <= m < 20.
void decompose(long double x, const bits& b, record& r) {
  switch (fpclass(x)) {
    case 3:
      r.negative = true;
      x = -x;
      break;
    case 6:
      r.zero = true;
      r.m = x;
      return;
    default:
      break;
  }
  std::int32_t e2 = power_of_two(b);
  r.E = static_cast<int>(e2 * 2466 / 8192);  // truncated toward zero
  if (r.E != 0) x = scale(x, r.E);
  // Once for every single-precision value; the far ends of the extended
  // range, scaled with accumulated rounding, may need another step.
  while (x < 1.0L) {
    x = x * ten;
    r.E -= 1;
  }
  r.m = x;
}

// Adds half a unit at decimal position k, then renormalises m below ten.
// Position -1 (a value just below the last decimal's unit, in the fixed
// form) takes the offset 5 like any other position would: 0.0006 at three
// decimals is 0.001, not 0.
void round_at(record& r, int k) {
  if (fpclass(r.m) == 6) return;
  if (k >= 0 && k <= 20) r.m = r.m + T[k];
  else if (k == -1) r.m = r.m + 5.0L;
  if (r.m >= ten) {
    r.m = r.m / ten;
    r.E += 1;
  }
}

struct writer {
  char* p;
  void put(char c) { *p++ = c; }
};

// The mantissa during the digit steps, held as its extended-real fields:
// m = S * 2^(e - 63), with S's top bit set, or S = 0 for m = 0.
//
// The digit step is d = trunc(m), then m = (m - d) * 10, the subtraction
// exact and the product rounded to a 64-bit significand, to nearest, ties to
// even: exactly what the arithmetic unit does, carried out on the fields
// with integer operations so that each digit costs no floating-point
// latency chain.
__extension__ typedef unsigned __int128 u128;

struct fields_of_m {
  std::uint64_t S;
  int e;
};

fields_of_m split(long double m) {
  bits b = fields(m);
  if (b.sig == 0) return {0, 0};
  int e = power_of_two(b);
  return {b.sig << std::countl_zero(b.sig), e};
}

inline char digit(fields_of_m& m) {
  unsigned d = 0;
  if (m.S == 0) return '0';
  if (m.e >= 0) {  // m >= 1; m < 10, so e <= 3
    int shift = 63 - m.e;
    d = static_cast<unsigned>(m.S >> shift);
    m.S -= static_cast<std::uint64_t>(d) << shift;  // exact
    if (m.S == 0) return static_cast<char>('0' + d);
    int z = std::countl_zero(m.S);
    m.S <<= z;
    m.e -= z;
  }
  // times ten: the exact product has 67 or 68 bits
  u128 p = static_cast<u128>(m.S) * 10u;
  int sh = 3 + static_cast<int>((p >> 67) != 0);
  std::uint64_t q = static_cast<std::uint64_t>(p >> sh);
  std::uint64_t rem = static_cast<std::uint64_t>(p) & ((1u << sh) - 1);
  std::uint64_t half = 1u << (sh - 1);
  m.e += sh;
  q += static_cast<std::uint64_t>((rem > half) | ((rem == half) & (q & 1)));  // ties to even
  if (q == 0) {  // rounded up to the next power of two
    q = 1ull << 63;
    m.e += 1;
  }
  m.S = q;
  return static_cast<char>('0' + d);
}

// Writes E + 1 digits (or "0"), the point and P decimals, then strips
// trailing zeros and the point unless all decimals are wanted.
void write_digits(record& r, writer& w, int E) {
  fields_of_m m = split(r.m);
  char* p = w.p;
  int n = E + 1;
  if (n <= 0) *p++ = '0';
  for (; n > 0; --n) *p++ = digit(m);
  char* point = p;
  *p++ = '.';
  for (int j = 0; j < r.P; ++j) {
    if (n < 0) {
      *p++ = '0';
      ++n;
    } else {
      *p++ = digit(m);
    }
  }
  if (!r.full) {
    while (p > point + 1 && p[-1] == '0') --p;
    if (p == point + 1) --p;
  }
  w.p = p;
}

void write_exponent(int e, char letter, writer& w) {
  w.put(letter);
  w.put(e < 0 ? '-' : '+');
  int a = e < 0 ? -e : e;
  if (a >= 1000) w.put(static_cast<char>('0' + a / 1000 % 10));
  if (a >= 100) w.put(static_cast<char>('0' + a / 100 % 10));
  w.put(static_cast<char>('0' + a / 10 % 10));
  w.put(static_cast<char>('0' + a % 10));
}

int precision_in_use(std::int16_t precision) { return precision > 0 ? precision : 6; }

}  // namespace

std::int16_t fpclass(long double x) {
  if (x < 0.0L) return 3;
  if (x == 0.0L) return 6;
  return 8;
}

namespace {

// The fields of the extended real that a single-precision value widens to
// exactly, taken from the single-precision bits themselves: the widened
// value need not make a trip through memory to be taken apart.
bits fields(float f) {
  std::uint32_t u = std::bit_cast<std::uint32_t>(f);
  unsigned fe = (u >> 23) & 0xFFu;
  std::uint64_t fm = u & 0x7FFFFFu;
  bits b;
  b.sign = (u >> 31) != 0;
  if (fe == 0xFF) {  // infinity (no payload) or NaN
    b.exp = 0x7FFF;
    b.sig = (1ull << 63) | (fm << 40);
  } else if (fe != 0) {
    b.exp = fe - 127 + 16383;
    b.sig = (fm | 0x800000u) << 40;
  } else if (fm != 0) {  // below the normal single range: normal when widened
    int top = 63 - std::countl_zero(fm);
    b.exp = static_cast<unsigned>(top - 149 + 16383);
    b.sig = fm << (63 - top);
  } else {
    b.exp = 0;
    b.sig = 0;
  }
  return b;
}

// The text of x, whose fields are b.
int text_of(long double x, const bits& b, std::uint32_t flags, std::int16_t precision,
            char* area, const char** prefix) {
  if (!is_number(b)) {
    bool inf = b.exp == 0x7FFF && (b.sig << 1) == 0;
    *prefix = !inf ? nullptr : b.sign ? "-" : (flags & ios::showpos) ? "+" : nullptr;
    std::memcpy(area, inf ? "inf" : "nan", 4);
    return 3;
  }

  record r;
  decompose(x, b, r);
  r.letter = (flags & ios::uppercase) ? 'E' : 'e';
  r.P = precision_in_use(precision);
  r.full = (flags & ios::showpoint) != 0;

  bool scientific;
  if (flags & ios::fixed) scientific = false;
  else if (flags & ios::scientific) scientific = true;
  else scientific = r.E < -4 || r.E > r.P;

  writer w{area};
  if (!scientific) {
    round_at(r, r.E + r.P);
    write_digits(r, w, r.E);
  } else {
    if (r.m >= ten) {
      r.m = r.m / ten;
      r.E += 1;
    }
    round_at(r, r.P);
    int e = r.E;
    write_digits(r, w, 0);
    write_exponent(e, r.letter, w);
  }
  *w.p = '\0';

  if (r.negative) *prefix = "-";
  else if ((flags & ios::showpos) && !r.zero) *prefix = "+";
  else *prefix = nullptr;
  return static_cast<int>(w.p - area);
}

// An upper bound on the text's length, NUL included, from the fields alone.
int bound_of(const bits& b, std::int16_t precision) {
  int P = precision_in_use(precision);
  int before = 1;
  if (is_number(b) && b.sig != 0) {
    int e2 = power_of_two(b);
    if (e2 > 0) before = e2 * 2466 / 8192 + 3;  // E, its carry, and one
  }
  int sci = 1 + 8;  // digit, exponent letter, sign, up to four digits
  return (before > sci ? before : sci) + 1 + P + 1;
}

}  // namespace

int real_text_bound(long double x, std::uint32_t flags, std::int16_t precision) {
  (void)flags;
  return bound_of(fields(x), precision);
}

int real_text_bound(float x, std::uint32_t flags, std::int16_t precision) {
  (void)flags;
  return bound_of(fields(x), precision);
}

int real_text(long double x, std::uint32_t flags, std::int16_t precision,
              char* area, int cap, const char** prefix) {
  (void)cap;
  return text_of(x, fields(x), flags, precision, area, prefix);
}

int real_text(float x, std::uint32_t flags, std::int16_t precision,
              char* area, int cap, const char** prefix) {
  (void)cap;
  return text_of(static_cast<long double>(x), fields(x), flags, precision, area, prefix);
}

namespace {

// A text longer than the usual area (a caller's large precision, or the
// fixed form of a huge value) gets an area sized for the longest text, kept
// out of the common path's frame.
[[gnu::noinline]] void insert_long(ostream& s, long double x) {
  char area[kRealAreaMax];
  const char* prefix;
  real_text(x, s.x_flags, s.x_precision, area, kRealAreaMax, &prefix);
  s.outstr(area, prefix);
}

}  // namespace

ostream& ostream::operator<<(long double x) {
  if (real_text_bound(x, x_flags, x_precision) > kRealArea) {
    insert_long(*this, x);
    return *this;
  }
  char area[kRealArea];
  const char* prefix;
  real_text(x, x_flags, x_precision, area, kRealArea, &prefix);
  outstr(area, prefix);
  return *this;
}

ostream& ostream::operator<<(float x) {
  // Widened exactly; every text of a single-precision value under the
  // dialogue's precision fits the usual area.
  if (real_text_bound(x, x_flags, x_precision) > kRealArea) {
    return *this << static_cast<long double>(x);
  }
  char area[kRealArea];
  const char* prefix;
  real_text(x, x_flags, x_precision, area, kRealArea, &prefix);
  outstr(area, prefix);
  return *this;
}

}  // namespace console
