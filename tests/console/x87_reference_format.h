// SPDX-License-Identifier: MIT
// A reference for the real-number format's texts that carries out its
// steps on the x87 unit itself, in long double: the decomposition, the
// rounding step and the digit steps, each one hardware operation rounded to
// 64 bits. It serves the general notation with P decimals, enough for the
// mean's texts and for the far ends of the extended range; its rounding
// table is the compiler's reading of the decimal constants, and its power of
// two the C library's, which are independent checks of the format's own.
#pragma once

#if defined(__x86_64__)

#include <cmath>
#include <string>

#include "tests/console/reference_digits.h"

namespace testing_support {

inline std::string x87_reference_text(long double x, int P = 6) {
  static const long double T[21] = {
      0.5L,   0.05L,  0.005L, 0.0005L, 0.00005L, 5e-6L,  5e-7L,  5e-8L,  5e-9L,  5e-10L, 5e-11L,
      5e-12L, 5e-13L, 5e-14L, 5e-15L,  5e-16L,   5e-17L, 5e-18L, 5e-19L, 5e-20L, 5e-21L};
  volatile long double ten = 10.0L;  // kept in memory: no folding of the steps
  bool negative = x < 0;
  if (negative) x = -x;
  int E = 0;
  long double m = x;
  if (x != 0) {
    // The power of two as the C library finds it, denormals included.
    int e2 = std::ilogb(x);
    E = e2 * 2466 / 8192;
    // Scaled by 10^-E in steps of at most 10^4096, each power by squaring.
    for (int left = E < 0 ? -E : E; left > 0;) {
      int k = left > 4096 ? 4096 : left;
      long double b = ten, p = 1.0L;
      for (int n = k; n != 0;) {
        if (n & 1) {
          p = b * p;
          n -= 1;
        } else {
          b = b * b;
          n /= 2;
        }
      }
      m = E < 0 ? m * p : m / p;
      left -= k;
    }
    while (m < 1.0L) {
      m = m * ten;
      E -= 1;
    }
  }
  bool scientific = E < -4 || E > P;
  if (scientific && m >= ten) {
    m = m / ten;
    E += 1;
  }
  int k = scientific ? P : E + P;
  if (m != 0) {
    if (k >= 0 && k <= 20) m = m + T[k];
    else if (k == -1) m = m + 5.0L;
    if (m >= ten) {
      m = m / ten;
      E += 1;
    }
  }
  auto digit = [&] {
    int d = static_cast<int>(m);  // a truncating conversion
    m = (m - d) * ten;
    return static_cast<char>('0' + d);
  };
  std::string t = reference_digits(E, P, scientific, digit);
  if (x == 0) return "0";
  if (negative) t.insert(t.begin(), '-');
  return t;
}

}  // namespace testing_support

#endif  // __x86_64__
