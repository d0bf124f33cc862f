// SPDX-License-Identifier: MIT
// The mean's texts for every 16-bit total over a count, on the model as the
// program computes them on every machine, and their per-count digest.
#pragma once

#include <cstdint>
#include <string>

#include "console/real_format.h"
#include "xreal/xreal.h"

namespace testing_support {

// sum / count on the model: both widened exactly, one division rounded to
// 64 bits, then to single precision.
inline float model_mean(int sum, int count) {
  unsigned f = 0;
  xr::xreal q = xr::x_div(xr::x_from_int16(static_cast<std::int16_t>(sum)),
                                      xr::x_from_int16(static_cast<std::int16_t>(count)), f);
  return xr::x_to_float(q, f);
}

// The text the format writes for x with cout's starting state, sign included.
inline std::string mean_text(float x) {
  char area[console::kRealArea];
  const char* prefix;
  int len =
      console::real_text(xr::x_from_float(x), console::real_style{}, area, sizeof area, &prefix);
  return std::string(prefix ? prefix : "") + std::string(area, static_cast<std::size_t>(len));
}

// FNV-1a, 64 bits, over each text followed by a NUL, in the order given.
struct fnv1a {
  std::uint64_t h = 0xCBF29CE484222325ull;
  void add(const std::string& t) {
    for (unsigned char c : t) h = (h ^ c) * 0x100000001B3ull;
    h = (h ^ 0u) * 0x100000001B3ull;
  }
};

// Where the committed digests are kept.
inline std::string mean_digest_file() { return std::string(AVERAGE_TEST_DATA) + "/mean_text_digests.txt"; }

}  // namespace testing_support
