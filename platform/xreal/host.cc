// SPDX-License-Identifier: MIT
// The host's long double and the extended real. On x86 the host type is the
// extended format itself, stored in its first ten bytes; on 64-bit ARM it is
// IEEE binary128 (15-bit exponent with the same bias, 112 stored fraction
// bits), which holds every extended real exactly.
#include <cstring>

#include "platform/xreal/xreal.h"
#include "platform/xreal/detail.h"

namespace platform {

#if __LDBL_MANT_DIG__ == 64

xreal x_from_host(long double v, unsigned& flags) {
  (void)flags;
  unsigned char raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);
  xreal a;
  std::memcpy(&a.sig, raw, 8);
  std::memcpy(&a.se, raw + 8, 2);
  return a;
}

long double x_to_host(xreal a) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &a.sig, 8);
  std::memcpy(raw + 8, &a.se, 2);
  long double v;
  std::memcpy(&v, raw, sizeof v);
  return v;
}

#elif __LDBL_MANT_DIG__ == 113

using namespace xdetail;

static_assert(sizeof(long double) == 16);

xreal x_from_host(long double v, unsigned& flags) {
  std::uint64_t w[2];  // little-endian: fraction's low 64 bits, then the rest
  std::memcpy(w, &v, sizeof w);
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

long double x_to_host(xreal a) {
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
  long double v;
  std::memcpy(&v, w, sizeof v);
  return v;
}

#else
#error "long double is neither the extended type nor binary128: no conversion to the model"
#endif

}  // namespace platform
