// SPDX-License-Identifier: MIT
// The extended real's arithmetic: one rounding step for every result, the
// four operations, truncation and comparison, with the special operands
// taken as the x87 unit takes them.
#include <bit>
#include <utility>

#include "xreal/xreal.h"
#include "xreal/detail.h"

namespace xr {
namespace xdetail {

xreal round_pack(bool sign, int exp, u128 sig, unsigned& flags) {
  const std::uint16_t s = sign ? 0x8000u : 0u;
  int z = static_cast<std::uint64_t>(sig >> 64) != 0
              ? std::countl_zero(static_cast<std::uint64_t>(sig >> 64))
              : 64 + std::countl_zero(static_cast<std::uint64_t>(sig));
  sig <<= z;
  exp -= z;
  int biased = exp + kXBias;
  std::uint64_t hi = static_cast<std::uint64_t>(sig >> 64);
  std::uint64_t lo = static_cast<std::uint64_t>(sig);

  if (biased >= 1) {
    if (lo != 0) flags |= kFlagInexact;
    if (rounds_up(hi, lo) && ++hi == 0) {
      hi = 1ull << 63;
      biased += 1;
    }
    if (biased >= kXExpMax) {
      flags |= kFlagOverflow | kFlagInexact;
      return infinity(sign);
    }
    return {hi, static_cast<std::uint16_t>(s | biased)};
  }

  // Below the normal range. The unit judges tininess on the value rounded
  // to 64 bits as if the exponent were unbounded: only a value that rounds
  // up to the smallest normal escapes it.
  bool tiny = !(biased == 0 && hi == ~0ull && rounds_up(hi, lo));
  int shift = 1 - biased;  // at least 1
  if (shift >= 128) {
    hi = 0;
    lo = 1;  // only the sticky bit is left
  } else {
    u128 kept = sig >> shift;
    bool sticky = (sig & ((static_cast<u128>(1) << shift) - 1)) != 0;
    hi = static_cast<std::uint64_t>(kept >> 64);
    lo = static_cast<std::uint64_t>(kept) | static_cast<std::uint64_t>(sticky);
  }
  if (lo != 0) {
    flags |= kFlagInexact;
    if (tiny) flags |= kFlagUnderflow;
  }
  if (rounds_up(hi, lo)) hi += 1;  // cannot carry out: hi was below 2^63
  // A significand rounded up to 2^63 is the smallest normal.
  return {hi, static_cast<std::uint16_t>(s | (hi >> 63))};
}

}  // namespace xdetail

using namespace xdetail;

namespace {

// The special cases shared by every two-operand operation: an unsupported
// encoding gives the default NaN; a NaN operand gives a quiet NaN (of two,
// the one with the larger significand). Result: true when r is the answer.
bool nan_operands(xreal a, xreal b, unsigned& flags, xreal& r) {
  if (x_is_unsupported(a) || x_is_unsupported(b)) {
    flags |= kFlagInvalid;
    r = kXDefaultNaN;
    return true;
  }
  bool an = x_is_nan(a), bn = x_is_nan(b);
  if (!an && !bn) return false;
  if (is_signalling(a) || is_signalling(b)) flags |= kFlagInvalid;
  if (an && bn && is_signalling(a) != is_signalling(b)) {
    r = quiet(is_signalling(a) ? b : a);  // a quiet NaN wins over a signalling one
  } else if (an && bn) {
    if (a.sig != b.sig) r = quiet(a.sig > b.sig ? a : b);
    else r = quiet(x_sign(a) ? b : a);  // equal payloads: the positive one
  } else {
    r = quiet(an ? a : b);
  }
  return true;
}

void note_denormals(xreal a, xreal b, unsigned& flags) {
  if (is_denormal(a) || is_denormal(b)) flags |= kFlagDenormal;
}

xreal invalid(unsigned& flags) {
  flags |= kFlagInvalid;
  return kXDefaultNaN;
}

// The exact value of a finite number, put back through the rounding step so
// that a pseudo-denormal comes out in its normal encoding.
xreal canonical(xreal a, unsigned& flags) {
  if (x_is_zero(a)) return a;
  unpacked u = unpack(a);
  return round_pack(u.sign, u.exp, static_cast<u128>(u.sig) << 64, flags);
}

}  // namespace

xreal xdetail::add_any(xreal a, xreal b, unsigned& flags) {
  xreal r;
  if (nan_operands(a, b, flags, r)) return r;
  note_denormals(a, b, flags);
  bool ai = x_is_inf(a), bi = x_is_inf(b);
  if (ai || bi) {
    if (ai && bi && x_sign(a) != x_sign(b)) return invalid(flags);
    return ai ? a : b;
  }
  bool az = x_is_zero(a), bz = x_is_zero(b);
  if (az && bz) return zero(x_sign(a) && x_sign(b));  // -0 only from -0 + -0
  if (az) return canonical(b, flags);
  if (bz) return canonical(a, flags);

  unpacked ua = unpack(a), ub = unpack(b);
  if (ua.exp < ub.exp || (ua.exp == ub.exp && ua.sig < ub.sig)) std::swap(ua, ub);
  int d = ua.exp - ub.exp;
  // 62 guard bits below each significand; what shifts out past them
  // survives as a sticky bit, which keeps every rounding decision.
  u128 A = static_cast<u128>(ua.sig) << 62;
  u128 B = static_cast<u128>(ub.sig) << 62;
  if (d >= 126) {
    B = 1;
  } else if (d > 0) {
    bool sticky = (B & ((static_cast<u128>(1) << d) - 1)) != 0;
    B = (B >> d) | static_cast<u128>(sticky);
  }
  u128 S = ua.sign == ub.sign ? A + B : A - B;
  if (S == 0) return zero(false);  // x + (-x) is +0 when rounding to nearest
  return round_pack(ua.sign, ua.exp + 2, S, flags);
}

xreal xdetail::sub_any(xreal a, xreal b, unsigned& flags) {
  // a - b is a + (-b), except that a NaN operand keeps the sign it came
  // with: the choice between two NaNs of equal payload looks at it.
  if (x_is_nan(a) || x_is_nan(b) || x_is_unsupported(a) || x_is_unsupported(b)) {
    xreal r;
    nan_operands(a, b, flags, r);
    return r;
  }
  return add_any(a, x_neg(b), flags);
}

xreal xdetail::mul_any(xreal a, xreal b, unsigned& flags) {
  xreal r;
  if (nan_operands(a, b, flags, r)) return r;
  note_denormals(a, b, flags);
  bool sign = x_sign(a) != x_sign(b);
  bool ai = x_is_inf(a), bi = x_is_inf(b), az = x_is_zero(a), bz = x_is_zero(b);
  if ((ai && bz) || (bi && az)) return invalid(flags);
  if (ai || bi) return infinity(sign);
  if (az || bz) return zero(sign);
  unpacked ua = unpack(a), ub = unpack(b);
  u128 p = static_cast<u128>(ua.sig) * ub.sig;  // exact, 127 or 128 bits
  return round_pack(sign, ua.exp + ub.exp + 1, p, flags);
}

xreal xdetail::div_any(xreal a, xreal b, unsigned& flags) {
  xreal r;
  if (nan_operands(a, b, flags, r)) return r;
  bool sign = x_sign(a) != x_sign(b);
  bool ai = x_is_inf(a), bi = x_is_inf(b), az = x_is_zero(a), bz = x_is_zero(b);
  if ((ai && bi) || (az && bz)) return invalid(flags);
  if (bz && !ai) {  // a denormal dividend is then not reported
    flags |= kFlagZeroDivide;
    return infinity(sign);
  }
  note_denormals(a, b, flags);
  if (ai) return infinity(sign);
  if (bi) return zero(sign);
  if (az) return zero(sign);
  unpacked ua = unpack(a), ub = unpack(b);
  int exp = ua.exp - ub.exp;
  std::uint64_t below;
  std::uint64_t q = divide_significands(ua.sig, ub.sig, exp, below);
  return round_pack(sign, exp, (static_cast<u128>(q) << 64) | below, flags);
}

xreal x_trunc(xreal a, unsigned& flags) {
  if (x_is_unsupported(a)) return invalid(flags);
  if (x_is_nan(a)) {
    if (is_signalling(a)) flags |= kFlagInvalid;
    return quiet(a);
  }
  if (x_is_inf(a) || x_is_zero(a)) return a;
  if (is_denormal(a)) {
    flags |= kFlagDenormal | kFlagInexact;
    return zero(x_sign(a));
  }
  int e = static_cast<int>(x_exp(a)) - kXBias;
  if (e >= 63) return a;
  if (e < 0) {
    flags |= kFlagInexact;
    return zero(x_sign(a));
  }
  std::uint64_t keep = ~0ull << (63 - e);
  if (a.sig & ~keep) flags |= kFlagInexact;
  return {a.sig & keep, a.se};
}

namespace {

// The order of two ordered operands (finite or infinite).
xorder order(xreal a, xreal b) {
  bool az = x_is_zero(a), bz = x_is_zero(b);
  if (az && bz) return xorder::equal;
  bool sa = x_sign(a), sb = x_sign(b);
  if (az) return sb ? xorder::greater : xorder::less;
  if (bz) return sa ? xorder::less : xorder::greater;
  if (sa != sb) return sa ? xorder::less : xorder::greater;
  // Same sign: compare magnitudes, an infinity above every finite value.
  bool ai = x_is_inf(a), bi = x_is_inf(b);
  xorder mag;
  if (ai || bi) {
    mag = ai && bi ? xorder::equal : ai ? xorder::greater : xorder::less;
  } else {
    unpacked ua = unpack(a), ub = unpack(b);
    if (ua.exp != ub.exp) mag = ua.exp > ub.exp ? xorder::greater : xorder::less;
    else if (ua.sig != ub.sig) mag = ua.sig > ub.sig ? xorder::greater : xorder::less;
    else mag = xorder::equal;
  }
  if (!sa || mag == xorder::equal) return mag;
  return mag == xorder::greater ? xorder::less : xorder::greater;
}

xorder compare(xreal a, xreal b, bool signalling, unsigned& flags) {
  if (x_is_unsupported(a) || x_is_unsupported(b)) {
    flags |= kFlagInvalid;
    return xorder::unordered;
  }
  if (x_is_nan(a) || x_is_nan(b)) {
    if (signalling || is_signalling(a) || is_signalling(b)) flags |= kFlagInvalid;
    return xorder::unordered;
  }
  note_denormals(a, b, flags);
  return order(a, b);
}

}  // namespace

xorder xdetail::compare_quiet_any(xreal a, xreal b, unsigned& flags) {
  return compare(a, b, false, flags);
}
xorder x_compare_signalling(xreal a, xreal b, unsigned& flags) { return compare(a, b, true, flags); }

}  // namespace xr
