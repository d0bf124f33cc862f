// SPDX-License-Identifier: MIT
// The 128-bit integer of two 64-bit halves, which machines without a
// built-in one compute with: every operator against the built-in type where
// there is one, and the division against its own defining identity
// everywhere.
#include <gtest/gtest.h>

#include "xreal/wide.h"
#include "tests/xreal/operands.h"

namespace {

using xr::xdetail::u128_pair;

// Values with long runs of ones and zeros, where carries and borrows cross
// the halves.
std::uint64_t edgy(testing_support::rng& r) {
  switch (r.below(4)) {
    case 0: return ~0ull >> r.below(64);
    case 1: return ~0ull << r.below(64);
    case 2: return 1ull << r.below(64);
    default: return r.next();
  }
}

TEST(WideInteger, DivisionLeavesQuotientAndRemainderThatMakeTheDividend) {
  testing_support::rng r{4242};
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t d = edgy(r) | 1ull << r.below(64), hi = edgy(r) % d, lo = edgy(r);
    std::uint64_t q, rem;
    xr::xdetail::divide_pair({hi, lo}, d, q, rem);
    ASSERT_LT(rem, d);
    ASSERT_EQ(u128_pair::product(q, d) + u128_pair(rem), u128_pair(hi, lo)) << hi << ":" << lo << " / " << d;
  }
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 native;

native as_native(u128_pair a) { return (static_cast<native>(a.high()) << 64) | a.low(); }

TEST(WideInteger, EveryOperatorAsTheBuiltInType) {
  testing_support::rng r{1234};
  for (int i = 0; i < 100000; ++i) {
    u128_pair a(edgy(r), edgy(r)), b(edgy(r), edgy(r));
    native x = as_native(a), y = as_native(b);
    int n = r.below(128);
    ASSERT_EQ(as_native(a + b), x + y);
    ASSERT_EQ(as_native(a - b), x - y);
    ASSERT_EQ(as_native(a * b), x * y);
    ASSERT_EQ(as_native(a & b), x & y);
    ASSERT_EQ(as_native(a | b), x | y);
    ASSERT_EQ(as_native(a << n), x << n);
    ASSERT_EQ(as_native(a >> n), x >> n);
    ASSERT_EQ(a < b, x < y);
    ASSERT_EQ(a == b, x == y);
    ASSERT_EQ(as_native(u128_pair::product(a.low(), b.high())),
              static_cast<native>(a.low()) * b.high());
    std::uint64_t d = b.low() | 1, q, rem;
    xr::xdetail::divide_pair({a.high() % d, a.low()}, d, q, rem);
    native n2 = (static_cast<native>(a.high() % d) << 64) | a.low();
    ASSERT_EQ(q, static_cast<std::uint64_t>(n2 / d));
    ASSERT_EQ(rem, static_cast<std::uint64_t>(n2 % d));
  }
}
#endif

}  // namespace
