// SPDX-License-Identifier: MIT
// A growable array of trivially copyable elements over malloc, realloc and
// free: what the line editor keeps its text, its picture and its history
// in. The program is built without exceptions, so growth that fails is told
// by the result (false) instead of thrown, and the contents are then just
// as they were: the caller decides what to give up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace terminal {

template <typename T>
class buffer {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved by memcpy");

 public:
  buffer() = default;
  buffer(const buffer&) = delete;  // a copy can fail: assign() says so
  buffer& operator=(const buffer&) = delete;
  buffer(buffer&& o) noexcept : p_(o.p_), n_(o.n_), cap_(o.cap_) { o.p_ = nullptr, o.n_ = o.cap_ = 0; }
  buffer& operator=(buffer&& o) noexcept {
    buffer(static_cast<buffer&&>(o)).swap(*this);
    return *this;
  }
  ~buffer() { std::free(p_); }

  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  T& operator[](std::size_t i) { return p_[i]; }
  const T& operator[](std::size_t i) const { return p_[i]; }

  void swap(buffer& o) noexcept {
    T* p = p_;
    std::size_t n = n_, cap = cap_;
    p_ = o.p_, n_ = o.n_, cap_ = o.cap_;
    o.p_ = p, o.n_ = n, o.cap_ = cap;
  }

  // Drops the elements from index n on (n <= size); the room stays.
  void truncate(std::size_t n) { n_ = n; }
  void clear() { n_ = 0; }

  // Makes room for want elements in all. Result: false when that many
  // cannot be had (the count overflows, or the allocation fails); the
  // contents are unchanged either way.
  bool reserve(std::size_t want) {
    if (want <= cap_) return true;
    if (want > kMax) return false;
    // Doubling keeps a run of appends to a constant cost each.
    std::size_t cap = cap_ < kMax / 2 ? cap_ * 2 : kMax;
    if (cap < want) cap = want;
    if (cap < 16) cap = 16;
    void* p = std::realloc(p_, cap * sizeof(T));
    if (!p) return false;
    p_ = static_cast<T*>(p);
    cap_ = cap;
    return true;
  }

  // Makes the count n; new elements are T{}. Result: false (nothing
  // changed) when the room cannot be had.
  bool resize(std::size_t n) {
    if (!reserve(n)) return false;
    for (std::size_t i = n_; i < n; ++i) p_[i] = T{};
    n_ = n;
    return true;
  }

  // Replaces elements [from, from + count) by the k elements at s, which
  // must not lie in this buffer. Result: false (nothing changed) when the
  // room cannot be had.
  bool replace(std::size_t from, std::size_t count, const T* s, std::size_t k) {
    std::size_t rest = n_ - from - count;
    if (k > count && !reserve_more(k - count)) return false;
    if (rest > 0) std::memmove(p_ + from + k, p_ + from + count, rest * sizeof(T));
    if (k > 0) std::memcpy(p_ + from, s, k * sizeof(T));
    n_ = from + k + rest;
    return true;
  }

  bool append(const T* s, std::size_t k) { return replace(n_, 0, s, k); }
  bool push_back(T v) { return append(&v, 1); }
  // Appends k copies of v.
  bool append(std::size_t k, T v) {
    if (!reserve_more(k)) return false;
    for (std::size_t i = 0; i < k; ++i) p_[n_ + i] = v;
    n_ += k;
    return true;
  }
  // Makes the contents a copy of o's, reusing the room already had.
  bool assign(const buffer& o) { return &o == this || replace(0, n_, o.p_, o.n_); }

 private:
  // The most elements: no object may be larger than PTRDIFF_MAX bytes.
  static constexpr std::size_t kMax = static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T);

  // Room for k more than there are; false when the count would overflow.
  bool reserve_more(std::size_t k) { return k <= kMax - n_ && reserve(n_ + k); }

  T* p_ = nullptr;
  std::size_t n_ = 0;
  std::size_t cap_ = 0;
};

}  // namespace terminal
