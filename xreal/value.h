// SPDX-License-Identifier: MIT
// The extended real's encoding: the value type, its exception flags and the
// tests every operation makes of its operands.
#pragma once

#include <cstdint>

namespace xr {

struct xreal {
  std::uint64_t sig;  // significand, explicit leading bit at 63
  std::uint16_t se;   // bit 15 sign, bits 0-14 exponent biased by 16383
};

constexpr unsigned kFlagInvalid = 0x01, kFlagDenormal = 0x02, kFlagZeroDivide = 0x04,
                   kFlagOverflow = 0x08, kFlagUnderflow = 0x10, kFlagInexact = 0x20;

constexpr int kXBias = 16383;
constexpr std::uint16_t kXExpMax = 0x7FFF;

// The unit's default NaN (the "indefinite"), the answer to an invalid
// operation without a NaN operand.
constexpr xreal kXDefaultNaN = {0xC000000000000000ull, 0xFFFF};
constexpr xreal kXTen = {0xA000000000000000ull, kXBias + 3};
constexpr xreal kXOne = {0x8000000000000000ull, kXBias};

constexpr bool x_sign(xreal a) { return (a.se & 0x8000u) != 0; }
constexpr unsigned x_exp(xreal a) { return a.se & 0x7FFFu; }
constexpr bool x_is_nan(xreal a) { return x_exp(a) == kXExpMax && (a.sig << 1) != 0 && (a.sig >> 63); }
constexpr bool x_is_inf(xreal a) { return x_exp(a) == kXExpMax && a.sig == (1ull << 63); }
constexpr bool x_is_zero(xreal a) { return x_exp(a) == 0 && a.sig == 0; }
// An encoding with a nonzero exponent and no leading bit.
constexpr bool x_is_unsupported(xreal a) { return x_exp(a) != 0 && (a.sig >> 63) == 0; }
// A finite number the unit takes as one (zeros and denormals included).
constexpr bool x_is_finite(xreal a) { return x_exp(a) != kXExpMax && !x_is_unsupported(a); }
constexpr xreal x_neg(xreal a) { return {a.sig, static_cast<std::uint16_t>(a.se ^ 0x8000u)}; }
constexpr xreal x_abs(xreal a) { return {a.sig, static_cast<std::uint16_t>(a.se & 0x7FFFu)}; }
constexpr bool x_same_bits(xreal a, xreal b) { return a.sig == b.sig && a.se == b.se; }

// The outcome of a comparison.
enum class xorder { less, equal, greater, unordered };

}  // namespace xr
