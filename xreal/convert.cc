// SPDX-License-Identifier: MIT
// The extended real's conversions: exact widening from 16-bit integers and
// single-precision values, and the rounding to single precision.
#include <bit>

#include "xreal/xreal.h"
#include "xreal/detail.h"

namespace xr {

using namespace xdetail;

namespace {

// The same bits read as another type. The wasm build's C++ library has no
// std::bit_cast; the builtin behind it is in every compiler this builds with.
template <class To, class From>
constexpr To same_bits(const From& f) {
  return __builtin_bit_cast(To, f);
}

}  // namespace

xreal x_from_int16(std::int16_t v) {
  if (v == 0) return {0, 0};
  std::uint32_t mag = v < 0 ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(v))
                            : static_cast<std::uint32_t>(v);
  int top = 31 - std::countl_zero(mag);
  std::uint16_t s = v < 0 ? 0x8000u : 0u;
  return {static_cast<std::uint64_t>(mag) << (63 - top), static_cast<std::uint16_t>(s | (kXBias + top))};
}

xreal x_from_float(float f, unsigned& flags) {
  std::uint32_t u = same_bits<std::uint32_t>(f);
  std::uint16_t s = (u >> 31) ? 0x8000u : 0u;
  unsigned fe = (u >> 23) & 0xFFu;
  std::uint64_t fm = u & 0x7FFFFFu;
  if (fe == 0xFF) {
    if (fm == 0) return {1ull << 63, static_cast<std::uint16_t>(s | kXExpMax)};
    if ((fm & 0x400000u) == 0) flags |= kFlagInvalid;  // signalling: quieted
    return {(1ull << 63) | (1ull << 62) | (fm << 40), static_cast<std::uint16_t>(s | kXExpMax)};
  }
  if (fe != 0) {
    return {(fm | 0x800000u) << 40, static_cast<std::uint16_t>(s | (fe - 127 + kXBias))};
  }
  if (fm == 0) return {0, s};
  // Below the normal single range: normal once widened.
  flags |= kFlagDenormal;
  int top = 63 - std::countl_zero(fm);
  return {fm << (63 - top), static_cast<std::uint16_t>(s | (top - 149 + kXBias))};
}

xreal x_from_float(float f) {
  unsigned ignored = 0;
  return x_from_float(f, ignored);
}

namespace {

// sig / 2^shift (shift 1 or more) rounded to nearest, ties to even; inexact
// is set when bits were dropped.
std::uint64_t shift_round(std::uint64_t sig, int shift, bool& inexact) {
  inexact = shift >= 64 ? sig != 0 : (sig << (64 - shift)) != 0;
  if (shift > 64) return 0;  // below a half
  std::uint64_t q = shift == 64 ? 0 : sig >> shift;
  std::uint64_t rest = shift == 64 ? sig : sig << (64 - shift);
  return rounds_up(q, rest) ? q + 1 : q;
}

float pack_float(std::uint32_t bits) { return same_bits<float>(bits); }

}  // namespace

float x_to_float(xreal a, unsigned& flags) {
  std::uint32_t s = x_sign(a) ? 0x80000000u : 0u;
  if (x_is_unsupported(a)) {
    flags |= kFlagInvalid;
    return pack_float(0xFFC00000u);
  }
  if (x_is_nan(a)) {
    if (is_signalling(a)) flags |= kFlagInvalid;
    return pack_float(s | 0x7FC00000u | static_cast<std::uint32_t>((a.sig >> 40) & 0x7FFFFFu));
  }
  if (x_is_inf(a)) return pack_float(s | 0x7F800000u);
  if (x_is_zero(a)) return pack_float(s);
  // A denormal source raises no denormal flag on a store.
  unpacked u = unpack(a);
  int biased = u.exp + 127;
  bool inexact = false;
  if (biased >= 1) {
    std::uint64_t m = shift_round(u.sig, 40, inexact);  // 24 bits, or 2^24 on a carry
    if (m >> 24) {
      m >>= 1;
      biased += 1;
    }
    if (inexact) flags |= kFlagInexact;
    if (biased >= 0xFF) {
      flags |= kFlagOverflow | kFlagInexact;
      return pack_float(s | 0x7F800000u);
    }
    return pack_float(s | (static_cast<std::uint32_t>(biased) << 23) |
                      (static_cast<std::uint32_t>(m) & 0x7FFFFFu));
  }
  // Below the normal single range: tiny unless rounding to 24 bits with an
  // unbounded exponent reaches the smallest normal.
  bool tiny = true;
  if (biased == 0) {
    bool ignored;
    if (shift_round(u.sig, 40, ignored) >> 24) tiny = false;
  }
  std::uint64_t m = shift_round(u.sig, 40 + (1 - biased), inexact);
  if (inexact) {
    flags |= kFlagInexact;
    if (tiny) flags |= kFlagUnderflow;
  }
  // m is at most 2^23, which is the smallest normal's encoding as it stands.
  return pack_float(s | static_cast<std::uint32_t>(m));
}

}  // namespace xr
