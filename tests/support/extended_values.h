// SPDX-License-Identifier: MIT
// Extended values the format's tests write, by the decimal literal each
// stands for: its encoding as the compiler rounds that literal to the x87's
// type, so that every machine tests the same value whatever its long
// double. The multiple-precision tests check each against a correctly
// rounded reading of its decimal.
#pragma once

#include "xreal/value.h"

namespace testing_support {

struct named_extended {
  const char* decimal;
  xr::xreal value;
};

inline constexpr named_extended kNamedExtended[] = {
    {"1e99", {0xEA1575143CF97227ull, 0x4147}},      {"1e100", {0x924D692CA61BE758ull, 0x414B}},
    {"-2.5e-100", {0x8BFBEA76C619EF36ull, 0xBEB4}}, {"1e999", {0xC2D7C194B0FE2338ull, 0x4CF5}},
    {"1e1000", {0xF38DB1F9DD3DAC05ull, 0x4CF8}},    {"3e-1005", {0x84426C2AEB0FE38Full, 0x32F6}},
    {"10", {0xA000000000000000ull, 0x4002}},        {"5e-7", {0x8637BD05AF6C69B6ull, 0x3FEA}},
    {"1e-4940", {0x0000000663278E62ull, 0x0000}},   {"3e4000", {0x9D4BE25AFEC02949ull, 0x73E8}},
    {"-7e-3000", {0x8210353C169CC2D3ull, 0x9914}},  {"1e300", {0xBF21E44003ACDD2Dull, 0x43E3}},
    {"2.5e-300", {0xD64D3D9DB981787Dull, 0x3C1B}},  {"3.5", {0xE000000000000000ull, 0x4000}},
    {"1e30", {0xC9F2C9CD04674EDFull, 0x4062}},      {"0.25", {0x8000000000000000ull, 0x3FFD}},
    {"32768", {0x8000000000000000ull, 0x400E}},
};

// The value of one of the decimals above (a name not in the table is a
// mistake in the test: it gives the default NaN, which no test expects).
constexpr xr::xreal extended(const char* decimal) {
  for (const auto& n : kNamedExtended) {
    const char *a = n.decimal, *b = decimal;
    while (*a && *a == *b) ++a, ++b;
    if (*a == *b) return n.value;
  }
  return xr::kXDefaultNaN;
}

}  // namespace testing_support
