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
// P decimals follow the point (P = 6 unless the stream's precision is above
// 0), in both notations. The fixed form is used unless E is below -4 or
// above P; trailing zeros and a bare point are removed unless all decimals
// are asked for; a zero of either sign is written 0.
//
// The steps run on the software extended real (xreal/xreal.h) on
// every machine, so the texts depend on no host floating-point type.
#pragma once

#include <cstdint>

#include "xreal/xreal.h"

namespace console {

// 3 for a value below zero, 6 for a zero of either sign, 8 for any other
// (a NaN included).
std::int16_t fpclass(xr::xreal x);

// Size of the text area that serves every text of up to 59 characters.
constexpr int kRealArea = 60;

// Longest text the format can produce: 4934 digits before the point of the
// largest extended value, the point, 32767 decimals, and the NUL.
constexpr int kRealAreaMax = 4934 + 1 + 32767 + 8;

// Builds the text of x under the real-number flags of flags and precision
// into area, which holds cap bytes. Result: the text's length, NUL not
// counted; *prefix gets "-", "+" or null. An infinity is written "inf" with
// its sign prefix, a NaN (or an encoding the arithmetic unit does not take
// as a number) "nan". Failure: when cap is below the bound real_text_bound
// gives, nothing is written to area, *prefix is null and the result is -1.
int real_text(xr::xreal x, std::uint32_t flags, std::int16_t precision,
              char* area, int cap, const char** prefix);

// The same for a single-precision value, widened exactly.
int real_text(float x, std::uint32_t flags, std::int16_t precision,
              char* area, int cap, const char** prefix);

// An upper bound, NUL included, on the length real_text needs for x.
int real_text_bound(xr::xreal x, std::uint32_t flags, std::int16_t precision);
int real_text_bound(float x, std::uint32_t flags, std::int16_t precision);

}  // namespace console
