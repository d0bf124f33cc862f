// SPDX-License-Identifier: MIT
// The earlier lines of this run, for Up and Down to recall.
#pragma once

#include <cstddef>

#include "terminal/buffer.h"

namespace terminal {

// The lines end to end in one buffer.
class line_history {
 public:
  std::size_t count() const { return ends.size(); }
  const char* line(std::size_t i) const { return bytes.data() + begin(i); }
  std::size_t length(std::size_t i) const { return ends[i] - begin(i); }

  // Keeps a copy of t as the latest line. One that cannot be stored is
  // simply not kept: recall is a convenience, and the line itself is still
  // delivered.
  void keep(const buffer<char>& t) {
    std::size_t had = bytes.size();
    if (!bytes.append(t.data(), t.size())) return;
    if (!ends.push_back(bytes.size())) bytes.truncate(had);
  }

 private:
  std::size_t begin(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }

  buffer<char> bytes;
  buffer<std::size_t> ends;  // where each line ends in bytes
};

// The lines shown while one line is typed, as the user left them: the
// typed line itself (index count(), the draft) and every recalled line
// edited, each kept here while Up and Down move on, until the line is
// entered. The history itself keeps the lines as they were entered.
class recall_edits {
 public:
  static constexpr std::size_t kNone = ~std::size_t{0};

  // Index i's line as left, or kNone when it was not left edited.
  std::size_t length(std::size_t i) const { return i < len.size() ? len[i] : kNone; }
  const char* line(std::size_t i) const { return bytes.data() + from[i]; }

  // Keeps text[0, n) as index i's line. Result: false when it cannot be
  // stored; what was kept for i stays.
  bool keep(std::size_t i, const char* text, std::size_t n) {
    while (len.size() <= i) {
      if (!from.push_back(0) || !len.push_back(kNone)) return false;
    }
    std::size_t at = bytes.size();
    if (!bytes.append(text, n)) return false;
    from[i] = at;
    len[i] = n;
    return true;
  }

 private:
  // A line kept again is added anew; the bytes of the one it replaces stay
  // until the line is entered.
  buffer<char> bytes;
  buffer<std::size_t> from, len;
};

}  // namespace terminal
