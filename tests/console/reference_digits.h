// SPDX-License-Identifier: MIT
// The digit writer shared by the tests' reference formatters (on the x87
// unit, and in the multiple-precision library): each brings its own digit
// step, so only the writing of the digits, the point and the exponent is
// common to them.
#pragma once

#include <string>

namespace testing_support {

// E + 1 digits (or "0"), the point and P decimals, with trailing zeros and
// a bare point removed; in the scientific form (E then taken as the
// exponent, one digit before the point) the exponent after it, in two
// digits or as many more as it has. digit() takes off the next digit by the reference's own arithmetic.
template <class Digit>
std::string reference_digits(int E, int P, bool scientific, Digit digit) {
  int n = (scientific ? 0 : E) + 1;
  std::string t;
  if (n <= 0) t += '0';
  for (; n > 0; --n) t += digit();
  std::size_t point = t.size();
  t += '.';
  for (int j = 0; j < P; ++j) {
    if (n < 0) {
      t += '0';
      ++n;
    } else {
      t += digit();
    }
  }
  while (t.size() > point + 1 && t.back() == '0') t.pop_back();
  if (t.size() == point + 1) t.pop_back();
  if (scientific) {
    std::string a = std::to_string(E < 0 ? -E : E);
    t += E < 0 ? "e-" : "e+";
    if (a.size() < 2) t += '0';
    t += a;
  }
  return t;
}

}  // namespace testing_support
