// SPDX-License-Identifier: MIT
// The line editor's growable buffer: long runs of edits in the middle
// across many reallocations, moves, and growth that cannot be had leaving
// the contents as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/buffer.h"

namespace {

using terminal::buffer;

std::string text_of(const buffer<char>& b) { return std::string(b.data(), b.size()); }

TEST(Buffer, EditsInTheMiddleAgreeWithAReferenceAcrossManyReallocations) {
  buffer<char> b;
  std::string want;
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const char pool[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int step = 0; step < 20000; ++step) {
    std::size_t from = next(static_cast<std::uint32_t>(want.size() + 1));
    std::size_t count = next(static_cast<std::uint32_t>(want.size() - from + 1)) % 4;
    // Inserts outnumber erasures, so the buffer grows to many times its first room.
    std::size_t k = next(8);
    std::size_t at = next(sizeof pool - 1 - k);
    ASSERT_TRUE(b.replace(from, count, pool + at, k));
    want.replace(from, count, pool + at, k);
    ASSERT_EQ(b.size(), want.size());
  }
  EXPECT_EQ(text_of(b), want);
  EXPECT_GT(want.size(), 20000u);

  buffer<char> copy;
  ASSERT_TRUE(copy.append("old", 3));
  ASSERT_TRUE(copy.assign(b));
  EXPECT_EQ(text_of(copy), want);

  buffer<char> moved(static_cast<buffer<char>&&>(b));
  EXPECT_EQ(text_of(moved), want);
  EXPECT_TRUE(b.empty());
  ASSERT_TRUE(b.append(3, 'z'));  // a moved-from buffer is usable again
  EXPECT_EQ(text_of(b), "zzz");

  moved.truncate(5);
  EXPECT_EQ(text_of(moved), want.substr(0, 5));
  ASSERT_TRUE(moved.resize(7));  // new elements, not what was cut off
  EXPECT_EQ(text_of(moved), want.substr(0, 5) + std::string(2, '\0'));
}

// Elements wider than a byte: every move and copy counts in elements.
TEST(Buffer, EditsInTheMiddleOfWiderElements) {
  struct cell {
    std::uint32_t a;
    std::uint16_t b;
    bool c;
    bool operator==(const cell&) const = default;
  };
  buffer<cell> b;
  std::vector<cell> want;
  std::uint32_t seed = 99;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  cell pool[16];
  for (std::uint32_t i = 0; i < 16; ++i) pool[i] = cell{i * 1000003u, static_cast<std::uint16_t>(i), i % 2 == 0};
  for (int step = 0; step < 5000; ++step) {
    std::size_t from = next(static_cast<std::uint32_t>(want.size() + 1));
    std::size_t count = next(static_cast<std::uint32_t>(want.size() - from + 1)) % 3;
    std::size_t k = next(6);
    std::size_t at = next(16 - static_cast<std::uint32_t>(k));
    ASSERT_TRUE(b.replace(from, count, pool + at, k));
    want.erase(want.begin() + static_cast<std::ptrdiff_t>(from),
               want.begin() + static_cast<std::ptrdiff_t>(from + count));
    want.insert(want.begin() + static_cast<std::ptrdiff_t>(from), pool + at, pool + at + k);
  }
  ASSERT_EQ(b.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(b[i], want[i]) << i;
  EXPECT_GT(want.size(), 3000u);
}

// After a swap each buffer grows from the room it took over.
TEST(Buffer, GrowthAfterASwapOfASmallAndALargeBuffer) {
  buffer<char> small, large;
  ASSERT_TRUE(small.append("ab", 2));
  std::string big(5000, 'x');
  ASSERT_TRUE(large.append(big.data(), big.size()));
  small.swap(large);
  EXPECT_EQ(text_of(large), "ab");
  EXPECT_EQ(text_of(small), big);
  std::string more(3000, 'y');
  ASSERT_TRUE(large.append(more.data(), more.size()));
  ASSERT_TRUE(small.append(more.data(), more.size()));
  EXPECT_EQ(text_of(large), "ab" + more);
  EXPECT_EQ(text_of(small), big + more);
}

TEST(Buffer, GrowthThatCannotBeHadChangesNothing) {
  buffer<char> b;
  ASSERT_TRUE(b.append("abc", 3));
  const std::size_t most = static_cast<std::size_t>(-1);
  EXPECT_FALSE(b.append(most - 1, 'x'));
  EXPECT_FALSE(b.reserve(most));
  EXPECT_EQ(text_of(b), "abc");

  buffer<std::uint64_t> wide;
  ASSERT_TRUE(wide.push_back(7));
  EXPECT_FALSE(wide.resize(most / sizeof(std::uint64_t) + 1));  // more than any object holds
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0], 7u);
}

}  // namespace
