// SPDX-License-Identifier: MIT
// Operands for the extended-real tests: the edges of every class, and seeded
// random ones drawn so that pairs land on ties, carries, cancellations and
// the far ends of the range (results that overflow or go denormal).
#pragma once

#include <cstdint>
#include <vector>

#include "xreal/xreal.h"

namespace testing_support {

using xr::xreal;

// xorshift64: the same operands on every machine and run.
struct rng {
  std::uint64_t s;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

inline xreal make(bool neg, unsigned biased, std::uint64_t sig) {
  return {sig, static_cast<std::uint16_t>((neg ? 0x8000u : 0u) | (biased & 0x7FFFu))};
}

// The edges: zeros, denormals (smallest, largest), a pseudo-denormal, the
// smallest normal, one, ten, the largest finite, infinities, quiet and
// signalling NaNs, and the encodings the unit does not take.
inline std::vector<xreal> edge_operands(bool with_specials) {
  std::vector<xreal> v;
  for (bool neg : {false, true}) {
    v.push_back(make(neg, 0, 0));                       // zero
    v.push_back(make(neg, 0, 1));                       // smallest denormal
    v.push_back(make(neg, 0, 0x7FFFFFFFFFFFFFFFull));   // largest denormal
    v.push_back(make(neg, 0, 0x4000000000000001ull));
    v.push_back(make(neg, 1, 0x8000000000000000ull));   // smallest normal
    v.push_back(make(neg, 1, 0xFFFFFFFFFFFFFFFFull));
    v.push_back(make(neg, 16383, 0x8000000000000000ull));  // one
    v.push_back(make(neg, 16383, 0xFFFFFFFFFFFFFFFFull));
    v.push_back(make(neg, 16383, 0x8000000000000001ull));
    v.push_back(make(neg, 16386, 0xA000000000000000ull));  // ten
    v.push_back(make(neg, 16446, 0x8000000000000000ull));  // 2^63
    v.push_back(make(neg, 0x7FFE, 0xFFFFFFFFFFFFFFFFull)); // largest finite
    v.push_back(make(neg, 0x7FFE, 0x8000000000000000ull));
    v.push_back(make(neg, 16383 - 126, 0x8000000000000000ull));   // single's smallest normal
    v.push_back(make(neg, 16383 - 149, 0x8000000000000000ull));   // single's smallest denormal
    v.push_back(make(neg, 16383 - 150, 0x8000000000000000ull));   // half of it
    v.push_back(make(neg, 16383 + 127, 0xFFFFFF8000000000ull));   // single's largest
    v.push_back(make(neg, 16383 + 127, 0xFFFFFF7FFFFFFFFFull));
    v.push_back(make(neg, 16383 - 127, 0xFFFFFF0000000000ull));
    if (!with_specials) continue;
    v.push_back(make(neg, 0, 0x8000000000000000ull));   // pseudo-denormal
    v.push_back(make(neg, 0, 0xC000000000000005ull));   // pseudo-denormal
    v.push_back(make(neg, 0x7FFF, 0x8000000000000000ull));  // infinity
    v.push_back(make(neg, 0x7FFF, 0xC000000000000000ull));  // quiet NaN, no payload
    v.push_back(make(neg, 0x7FFF, 0xC000000000012345ull));  // quiet NaN
    v.push_back(make(neg, 0x7FFF, 0x8000000000000001ull));  // signalling NaN
    v.push_back(make(neg, 0x7FFF, 0xA000000000000000ull));  // signalling NaN
    v.push_back(make(neg, 0x7FFF, 0xC000010000000000ull));  // quiet, payload seen by single
    v.push_back(make(neg, 0x7FFF, 0x0000000000000000ull));  // pseudo-infinity
    v.push_back(make(neg, 0x7FFF, 0x4000000000000000ull));  // pseudo-NaN
    v.push_back(make(neg, 16383, 0x4000000000000000ull));   // unnormal
    v.push_back(make(neg, 5, 0));                           // unnormal zero
  }
  return v;
}

// A random finite operand: a random or sparse or all-ones significand, its
// exponent near `centre` (or anywhere), now and then a denormal or a zero.
inline xreal random_operand(rng& r, int centre) {
  std::uint64_t sig;
  switch (r.below(4)) {
    case 0: sig = r.next() | (1ull << 63); break;
    case 1: sig = (1ull << 63) | (r.next() & r.next() & r.next() & 0xFF000000000000FFull); break;
    case 2: sig = ~0ull << r.below(64); break;
    default: sig = (1ull << 63) | (r.next() >> (1 + r.below(63))); break;
  }
  bool neg = (r.next() & 1) != 0;
  int pick = r.below(16);
  if (pick == 0) return make(neg, 0, sig >> (1 + r.below(63)));  // denormal
  if (pick == 1) return make(neg, 0, 0);
  int e = pick == 2 ? 1 + r.below(0x7FFE) : centre + r.below(141) - 70;
  if (e < 1) return make(neg, 0, sig >> (1 - e > 63 ? 63 : 1 - e));
  if (e > 0x7FFE) e = 0x7FFE;
  return make(neg, static_cast<unsigned>(e), sig);
}

// Exponent centres for a pair under an operation: around one, around the
// ends of the normal range, and (for products and quotients) so that the
// result lands near an end.
inline int random_centre(rng& r) {
  static const int centres[] = {16383, 16383, 16383, 1, 64, 0x7FFE, 0x7FFE - 64, 16383 / 2,
                                16383 + 16383 / 2, 16383 - 149, 16383 + 127};
  return centres[r.below(static_cast<int>(sizeof centres / sizeof centres[0]))];
}

}  // namespace testing_support
