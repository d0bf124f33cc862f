// SPDX-License-Identifier: MIT
// What the extended-real operations share inside platform/: operands taken
// apart into a normalised significand and an unbounded exponent, and the one
// rounding step that packs every result.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/xreal.h"

namespace platform::xdetail {

// A finite nonzero value sig * 2^(exp - 63), sig's top bit set.
struct unpacked {
  bool sign;
  int exp;
  std::uint64_t sig;
};

// a must be finite and nonzero (a pseudo-denormal counts as the exponent 1
// value it stands for).
inline unpacked unpack(xreal a) {
  unsigned e = x_exp(a);
  if (e != 0) return {x_sign(a), static_cast<int>(e) - kXBias, a.sig};
  int z = std::countl_zero(a.sig);
  return {x_sign(a), 1 - kXBias - z, a.sig << z};
}

inline bool is_denormal(xreal a) { return x_exp(a) == 0 && a.sig != 0; }
inline bool is_signalling(xreal a) { return x_is_nan(a) && ((a.sig >> 62) & 1) == 0; }
inline xreal quiet(xreal a) { return {a.sig | (1ull << 62), a.se}; }
inline xreal infinity(bool sign) {
  return {1ull << 63, static_cast<std::uint16_t>((sign ? 0x8000u : 0u) | kXExpMax)};
}
inline xreal zero(bool sign) { return {0, static_cast<std::uint16_t>(sign ? 0x8000u : 0u)}; }

// The value sig * 2^(exp - 127) (sig nonzero), rounded to 64 bits, to
// nearest, ties to even, with the masked responses: overflow gives an
// infinity (overflow, inexact); a result below the normal range is
// delivered denormalised (underflow when it is both tiny after rounding and
// inexact). inexact whenever bits were lost.
xreal round_pack(bool sign, int exp, u128 sig, unsigned& flags);

}  // namespace platform::xdetail
