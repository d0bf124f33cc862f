// SPDX-License-Identifier: MIT
// The earlier lines of this run, for Up and Down to recall.
#pragma once

#include <cstddef>

#include "platform/terminal/buffer.h"

namespace platform {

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

}  // namespace platform
