// SPDX-License-Identifier: MIT
// The 128-bit unsigned integer the extended real works in: the compiler's
// own where it has one, else a pair of 64-bit halves with the same operators.
#pragma once

#include <cstdint>

namespace xr::xdetail {

// Two 64-bit halves, value hi * 2^64 + lo, with the operators of an
// unsigned 128-bit integer that the extended real uses; like the built-in
// type, a shift count must be below 128. Built on every machine, so that it
// can be checked against the built-in type where there is one.
class u128_pair {
 public:
  // Implicit, as a 64-bit value widens to the built-in type.
  constexpr u128_pair(std::uint64_t v = 0) : hi_(0), lo_(v) {}
  constexpr u128_pair(std::uint64_t hi, std::uint64_t lo) : hi_(hi), lo_(lo) {}

  constexpr std::uint64_t high() const { return hi_; }
  constexpr std::uint64_t low() const { return lo_; }
  constexpr explicit operator std::uint64_t() const { return lo_; }
  constexpr explicit operator bool() const { return (hi_ | lo_) != 0; }

  friend constexpr u128_pair operator<<(u128_pair a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.lo_ << (n - 64), 0};
    return {(a.hi_ << n) | (a.lo_ >> (64 - n)), a.lo_ << n};
  }
  friend constexpr u128_pair operator>>(u128_pair a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {0, a.hi_ >> (n - 64)};
    return {a.hi_ >> n, (a.lo_ >> n) | (a.hi_ << (64 - n))};
  }
  friend constexpr u128_pair operator+(u128_pair a, u128_pair b) {
    std::uint64_t lo = a.lo_ + b.lo_;
    return {a.hi_ + b.hi_ + (lo < a.lo_ ? 1u : 0u), lo};
  }
  friend constexpr u128_pair operator-(u128_pair a, u128_pair b) {
    return {a.hi_ - b.hi_ - (a.lo_ < b.lo_ ? 1u : 0u), a.lo_ - b.lo_};
  }
  // The low 128 bits of the product.
  friend constexpr u128_pair operator*(u128_pair a, u128_pair b) {
    u128_pair p = product(a.lo_, b.lo_);
    return {p.hi_ + a.hi_ * b.lo_ + a.lo_ * b.hi_, p.lo_};
  }
  friend constexpr u128_pair operator&(u128_pair a, u128_pair b) { return {a.hi_ & b.hi_, a.lo_ & b.lo_}; }
  friend constexpr u128_pair operator|(u128_pair a, u128_pair b) { return {a.hi_ | b.hi_, a.lo_ | b.lo_}; }
  friend constexpr bool operator==(u128_pair a, u128_pair b) { return a.hi_ == b.hi_ && a.lo_ == b.lo_; }
  friend constexpr bool operator<(u128_pair a, u128_pair b) {
    return a.hi_ != b.hi_ ? a.hi_ < b.hi_ : a.lo_ < b.lo_;
  }
  friend constexpr bool operator>(u128_pair a, u128_pair b) { return b < a; }
  u128_pair& operator<<=(int n) { return *this = *this << n; }
  u128_pair& operator>>=(int n) { return *this = *this >> n; }

  // The exact product of two 64-bit numbers, from four 32-bit products.
  static constexpr u128_pair product(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t m = 0xFFFFFFFFull;
    std::uint64_t ll = (a & m) * (b & m), lh = (a & m) * (b >> 32);
    std::uint64_t hl = (a >> 32) * (b & m), hh = (a >> 32) * (b >> 32);
    std::uint64_t mid = (ll >> 32) + (lh & m) + (hl & m);  // below 3 * 2^32
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & m)};
  }

 private:
  std::uint64_t hi_, lo_;
};

// q = n / d and rem = n % d for n below d * 2^64 (so q fits in 64 bits),
// one quotient bit a step.
constexpr void divide_pair(u128_pair n, std::uint64_t d, std::uint64_t& q, std::uint64_t& rem) {
  std::uint64_t r = n.high(), lo = n.low();
  for (int i = 0; i < 64; ++i) {
    bool carry = (r >> 63) != 0;
    r = (r << 1) | (lo >> 63);
    lo <<= 1;
    if (carry || r >= d) {
      r -= d;
      lo |= 1;
    }
  }
  q = lo;
  rem = r;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 u128;
#else
using u128 = u128_pair;
#endif

}  // namespace xr::xdetail
