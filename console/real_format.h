// SPDX-License-Identifier: MIT
// The program's own real-number text format.
//
// Method: decompose the value x into a mantissa m (1 <= m < 20) and a
// decimal exponent E with x = m * 10^E; add half a unit of the last decimal
// wanted from a table of 0.5 * 10^-k; then take off one decimal digit at a
// time, d = trunc(m), m = (m - d) * 10. Every step is one extended-precision
// (64-bit significand) operation, rounded to nearest, in that order: the
// digits of exact ties depend on it.
//
// The caller says what to write in a real_style: P decimals follow the
// point in both notations. The general notation takes the fixed form unless
// E is below -4 or above P; trailing zeros and a bare point are removed
// unless all decimals are asked for; a zero of either sign is written 0.
//
// The steps run on the software extended real (xreal/xreal.h) on
// every machine, so the texts depend on no host floating-point type.
#pragma once

#include <cstdint>

#include "xreal/xreal.h"

namespace console {

// Which form the digits take.
enum class real_notation : std::uint8_t {
  general,     // fixed unless the decimal exponent is below -4 or above P
  fixed,       // digits, point, decimals
  scientific,  // one digit, point, decimals, exponent
};

// What to write for one value.
struct real_style {
  real_notation notation = real_notation::general;
  int decimals = 6;           // P, from 1 to 32767
  bool all_decimals = false;  // keep trailing zeros and the point
  bool plus = false;          // "+" before a value neither negative nor zero
  bool capital = false;       // exponent letter "E" instead of "e"
};

// The class of a value as a comparison with zero finds it; the values are
// the ones callers of the format have always been given.
enum class real_class : std::int16_t {
  negative = 3,  // below zero
  zero = 6,      // a zero of either sign
  other = 8,     // above zero, or unordered (a NaN)
};

real_class fpclass(xr::xreal x);

// Size of the text area that serves every text of up to 59 characters.
constexpr int kRealArea = 60;

// Longest text the format can produce: 4934 digits before the point of the
// largest extended value, the point, 32767 decimals, and the NUL.
constexpr int kRealAreaMax = 4934 + 1 + 32767 + 8;

// An upper bound, NUL included, on the length of x's text at P = decimals,
// whatever the rest of the style.
int real_text_bound(xr::xreal x, int decimals);

// Builds the text of x as style says into area, which holds cap bytes.
// Result: the text's length, NUL not counted; *prefix gets "-", "+" or null.
// An infinity is written "inf" with its sign prefix, a NaN (or an encoding
// the arithmetic unit does not take as a number) "nan". Failure: when cap
// is below real_text_bound's, nothing is written to area, *prefix is null
// and the result is -1.
int real_text(xr::xreal x, const real_style& style, char* area, int cap, const char** prefix);

}  // namespace console
