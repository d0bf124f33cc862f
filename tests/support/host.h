// SPDX-License-Identifier: MIT
// The host's long double and the extended real, for the tests and oracles
// that compute in long double (the program itself never does). Two host
// types are served: the x87's extended type (x86-64, i386), a copy of its
// ten bytes; and IEEE binary128 (64-bit ARM, s390x, ...), which holds every
// extended real, so the way out is exact and the way in rounds to nearest,
// ties to even. Where long double is neither (a double on armhf, a pair of
// doubles on ppc64el) AVERAGE_HOST_HOLDS_EXTENDED is 0 and tests that need
// these are left out. Bytes are taken one by one in the type's own order
// and put together by shifts.
#pragma once

#include <cstdint>
#include <cstring>

#include "xreal/detail.h"
#include "xreal/xreal.h"

#if __LDBL_MANT_DIG__ == 64 || __LDBL_MANT_DIG__ == 113
#define AVERAGE_HOST_HOLDS_EXTENDED 1
#else
#define AVERAGE_HOST_HOLDS_EXTENDED 0
#endif

namespace testing_support {

using xr::xreal;

// The x87's ten-byte image: significand in bytes 0-7, sign and exponent in
// 8-9, the least significant byte first (the unit's order, whatever else
// the machine does).
inline xreal x_from_image(const unsigned char* b) {
  std::uint64_t sig = 0;
  for (int i = 7; i >= 0; --i) sig = sig << 8 | b[i];
  return {sig, static_cast<std::uint16_t>(b[8] | b[9] << 8)};
}

inline void x_to_image(xreal a, unsigned char* b) {
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(a.sig >> (8 * i));
  b[8] = static_cast<unsigned char>(a.se);
  b[9] = static_cast<unsigned char>(a.se >> 8);
}

#if __LDBL_MANT_DIG__ == 64

inline xreal x_from_host(long double v, unsigned& flags) {
  (void)flags;
  unsigned char raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);
  return x_from_image(raw);
}

inline long double x_to_host(xreal a) {
  unsigned char raw[sizeof(long double)] = {};
  x_to_image(a, raw);
  long double v;
  std::memcpy(&v, raw, sizeof v);
  return v;
}

#elif __LDBL_MANT_DIG__ == 113

static_assert(sizeof(long double) == 16);

// A binary128 value as two 64-bit words, w[1] the one with the sign, from
// its bytes in the machine's order.
inline void quad_words(long double v, std::uint64_t w[2]) {
  unsigned char raw[16];
  std::memcpy(raw, &v, 16);
  w[0] = w[1] = 0;
  for (int i = 15; i >= 0; --i) {  // i: the byte's significance, 15 the highest
    int at = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 15 - i : i;
    w[i / 8] |= static_cast<std::uint64_t>(raw[at]) << (8 * (i % 8));
  }
}

inline long double quad_value(const std::uint64_t w[2]) {
  unsigned char raw[16];
  for (int i = 0; i < 16; ++i) {
    int at = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 15 - i : i;
    raw[at] = static_cast<unsigned char>(w[i / 8] >> (8 * (i % 8)));
  }
  long double v;
  std::memcpy(&v, raw, 16);
  return v;
}

using namespace xr;
using namespace xr::xdetail;

inline xreal x_from_host(long double v, unsigned& flags) {
  std::uint64_t w[2];  // the fraction's low 64 bits, then the rest
  quad_words(v, w);
  bool sign = (w[1] >> 63) != 0;
  std::uint16_t s = sign ? 0x8000u : 0u;
  unsigned e = static_cast<unsigned>(w[1] >> 48) & 0x7FFFu;
  std::uint64_t fhi = w[1] & 0xFFFFFFFFFFFFull;  // top 48 fraction bits
  std::uint64_t flo = w[0];
  if (e == 0x7FFF) {
    if (fhi == 0 && flo == 0) return infinity(sign);
    // A NaN keeps its top 62 payload bits and is quiet once here, as a load
    // of a signalling NaN leaves it.
    if (((fhi >> 47) & 1) == 0) flags |= kFlagInvalid;
    std::uint64_t payload = (fhi << 15) | (flo >> 49);  // 63 bits
    return {(1ull << 63) | (1ull << 62) | payload, static_cast<std::uint16_t>(s | kXExpMax)};
  }
  if (e == 0 && fhi == 0 && flo == 0) return zero(sign);
  u128 m = (static_cast<u128>(fhi) << 64) | flo;
  int exp;  // for m * 2^(exp - 127)
  if (e != 0) {
    m |= static_cast<u128>(1) << 112;
    exp = static_cast<int>(e) - kXBias - 112 + 127;
  } else {
    exp = 1 - kXBias - 112 + 127;
  }
  return round_pack(sign, exp, m, flags);
}

inline long double x_to_host(xreal a) {
  std::uint64_t w[2];
  bool sign = x_sign(a);
  std::uint64_t s = sign ? 1ull << 63 : 0;
  if (x_is_unsupported(a)) a = kXDefaultNaN, s = 1ull << 63;
  if (x_exp(a) == kXExpMax) {  // infinity or NaN: the payload below the leading bit
    std::uint64_t frac = a.sig << 1;  // 63 bits, top-aligned
    w[1] = s | (0x7FFFull << 48) | (frac >> 16);
    w[0] = frac << 48;
  } else if (x_is_zero(a)) {
    w[1] = s;
    w[0] = 0;
  } else {
    unpacked u = unpack(a);
    int biased = u.exp + kXBias;
    u128 f;
    if (biased >= 1) {
      f = static_cast<u128>(u.sig << 1) << 48;  // the 63 bits below the leading one
    } else {
      // Below binary128's normal range too: f * 2^-16494 with no bit lost,
      // since an extended denormal has no bit below 2^-16445.
      int sh = u.exp + 16494 - 63;
      f = sh >= 0 ? static_cast<u128>(u.sig) << sh : static_cast<u128>(u.sig >> -sh);
      biased = 0;
    }
    w[1] = s | (static_cast<std::uint64_t>(biased) << 48) | (static_cast<std::uint64_t>(f >> 64) & 0xFFFFFFFFFFFFull);
    w[0] = static_cast<std::uint64_t>(f);
  }
  return quad_value(w);
}

#endif

}  // namespace testing_support
