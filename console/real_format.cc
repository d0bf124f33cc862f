// SPDX-License-Identifier: MIT
// The real-number text: the decomposition, the rounding step and the digits.
#include "console/real_format.h"

#include <bit>
#include <cstring>

#include "console/rounding_table.h"
#include "xreal/digits.h"

namespace console {
namespace {

using xr::xreal;

constexpr const xreal* T = kRoundingTable;
constexpr xreal ten = xr::kXTen;
constexpr xreal one = xr::kXOne;
constexpr xreal five = {0xA000000000000000ull, xr::kXBias + 2};

// The format's operations. Every value it works on is finite, and none of
// its steps can raise a condition the run leaves unmasked (the far ends of
// the range only underflow or lose precision), so the flags are not kept.
xreal mul(xreal a, xreal b) {
  unsigned f = 0;
  return xr::x_mul(a, b, f);
}
xreal div(xreal a, xreal b) {
  unsigned f = 0;
  return xr::x_div(a, b, f);
}
xreal add(xreal a, xreal b) {
  unsigned f = 0;
  return xr::x_add(a, b, f);
}
bool less(xreal a, xreal b) {
  unsigned f = 0;
  return xr::x_less(a, b, f);
}
bool at_least(xreal a, xreal b) {
  unsigned f = 0;
  return xr::x_greater_equal(a, b, f);
}

// Power-of-two exponent e2 = floor(log2 |x|) of a nonzero number.
int power_of_two(xreal x) {
  unsigned e = xr::x_exp(x);
  if (e != 0) return static_cast<int>(e) - xr::kXBias;
  return -16382 - std::countl_zero(x.sig);  // below the normal range
}

// The working record of one insertion: x = m * 10^E.
struct record {
  int E = 0;
  xreal m = {0, 0};
  bool negative = false;
  bool zero = false;
  bool full = false;
  int P = 6;
  char letter = 'e';
};

// 10^n by repeated squaring of ten: one power per scaling. Up to 10^27
// every product of the squaring is exact (5^27 < 2^64), so those powers are
// taken from a table of the same exact values.
xreal power_of_ten(int n) {
  static constexpr std::uint64_t kFives[28] = {
      1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull,
      9765625ull, 48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull,
      152587890625ull, 762939453125ull, 3814697265625ull, 19073486328125ull,
      95367431640625ull, 476837158203125ull, 2384185791015625ull, 11920928955078125ull,
      59604644775390625ull, 298023223876953125ull, 1490116119384765625ull,
      7450580596923828125ull};
  if (n <= 27) {
    // 10^n = 5^n * 2^n, normalised.
    std::uint64_t f = kFives[n];
    int z = std::countl_zero(f);
    return {f << z, static_cast<std::uint16_t>(xr::kXBias + 63 - z + n)};
  }
  xreal b = ten, p = one;
  while (n != 0) {
    if (n & 1) {
      p = mul(b, p);
      n -= 1;
    } else {
      b = mul(b, b);
      n /= 2;
    }
  }
  return p;
}

// Scales x by 10^-E. A power beyond 10^4096 would overflow before the
// division could bring it back, so only the extremes of the extended range
// are scaled in more than one step.
xreal scale(xreal x, int E) {
  constexpr int kStep = 4096;
  int n = E < 0 ? -E : E;
  while (n > 0) {
    int k = n > kStep ? kStep : n;
    xreal p = power_of_ten(k);
    x = E < 0 ? mul(x, p) : div(x, p);
    n -= k;
  }
  return x;
}

// Decomposition: E from e2 as e2 * 2466 / 8192 (just under log10 2), then
// one scaling by 10^-E and at most one step by ten, leaving 1 <= m < 20.
void decompose(xreal x, record& r) {
  switch (fpclass(x)) {
    case real_class::negative:
      r.negative = true;
      x = xr::x_neg(x);
      break;
    case real_class::zero:
      r.zero = true;
      r.m = x;
      return;
    default:
      break;
  }
  std::int32_t e2 = power_of_two(x);
  r.E = static_cast<int>(e2 * 2466 / 8192);  // truncated toward zero
  if (r.E != 0) x = scale(x, r.E);
  // Once for every single-precision value; the far ends of the extended
  // range, scaled with accumulated rounding, may need another step.
  while (less(x, one)) {
    x = mul(x, ten);
    r.E -= 1;
  }
  r.m = x;
}

// Adds half a unit at decimal position k, then renormalises m below ten.
// Position -1 (a value just below the last decimal's unit, in the fixed
// form) takes the offset 5 like any other position would: 0.0006 at three
// decimals is 0.001, not 0.
void round_at(record& r, int k) {
  if (fpclass(r.m) == real_class::zero) return;
  if (k >= 0 && k <= 20) r.m = add(r.m, T[k]);
  else if (k == -1) r.m = add(r.m, five);
  if (at_least(r.m, ten)) {
    r.m = div(r.m, ten);
    r.E += 1;
  }
}

struct writer {
  char* p;
  void put(char c) { *p++ = c; }
};

inline char digit(xr::xdigits& m) {
  return static_cast<char>('0' + xr::x_digit_step(m));
}

// Writes E + 1 digits (or "0"), the point and P decimals, then strips
// trailing zeros and the point unless all decimals are wanted.
void write_digits(record& r, writer& w, int E) {
  xr::xdigits m = xr::x_digits_of(r.m);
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

// Writes x's text, without its sign, into area, NUL-terminated; *prefix
// becomes the sign to stand before it ("-", "+" when style asks for it, or
// null), which the padding step places. Result: the text's length.
int text_of(xreal x, const real_style& style, char* area, const char** prefix) {
  if (!xr::x_is_finite(x)) {
    bool inf = xr::x_is_inf(x);
    *prefix = !inf ? nullptr : xr::x_sign(x) ? "-" : style.plus ? "+" : nullptr;
    std::memcpy(area, inf ? "inf" : "nan", 4);
    return 3;
  }

  record r;
  decompose(x, r);
  r.letter = style.capital ? 'E' : 'e';
  r.P = style.decimals;
  r.full = style.all_decimals;

  bool scientific = style.notation == real_notation::scientific;
  if (style.notation == real_notation::general) scientific = r.E < -4 || r.E > r.P;

  writer w{area};
  if (!scientific) {
    round_at(r, r.E + r.P);
    write_digits(r, w, r.E);
  } else {
    if (at_least(r.m, ten)) {
      r.m = div(r.m, ten);
      r.E += 1;
    }
    round_at(r, r.P);
    int e = r.E;
    write_digits(r, w, 0);
    write_exponent(e, r.letter, w);
  }
  *w.p = '\0';

  if (r.negative) *prefix = "-";
  else if (style.plus && !r.zero) *prefix = "+";
  else *prefix = nullptr;
  return static_cast<int>(w.p - area);
}

}  // namespace

real_class fpclass(xreal x) {
  // As a comparison with zero finds it: a NaN or an encoding the unit
  // rejects is unordered, so neither below zero nor zero.
  if (xr::x_is_nan(x) || xr::x_is_unsupported(x)) return real_class::other;
  if (xr::x_is_zero(x)) return real_class::zero;
  return xr::x_sign(x) ? real_class::negative : real_class::other;
}

int real_text_bound(xreal x, int decimals) {
  int before = 1;
  if (xr::x_is_finite(x) && x.sig != 0) {
    int e2 = power_of_two(x);
    if (e2 > 0) before = e2 * 2466 / 8192 + 3;  // E, its carry, and one
  }
  int sci = 1 + 8;  // digit, exponent letter, sign, up to four digits
  return (before > sci ? before : sci) + 1 + decimals + 1;
}

int real_text(xreal x, const real_style& style, char* area, int cap, const char** prefix) {
  if (cap < real_text_bound(x, style.decimals)) {
    *prefix = nullptr;
    return -1;
  }
  return text_of(x, style, area, prefix);
}

}  // namespace console
