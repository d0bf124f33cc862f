// SPDX-License-Identifier: MIT
// Writes the per-count digests of the mean's texts, counts 1 to 300, each
// text made by the x87 unit's own steps: the file the tests keep in
// data/mean_text_digests.txt. Run on x86-64 only.
#include <cinttypes>
#include <cstdio>

#include "tests/console/mean_texts.h"
#include "tests/console/x87_reference_format.h"

int main() {
  std::printf("# SPDX-License-Identifier: MIT\n"
              "# count, then FNV-1a 64 of the mean's texts for totals -32768..32767,\n"
              "# each text followed by a NUL; made by tests/mean_text_digests.cc\n");
  for (int count = 1; count <= 300; ++count) {
    testing_support::fnv1a d;
    for (int sum = -32768; sum <= 32767; ++sum) {
      float mean = static_cast<float>(static_cast<long double>(sum) / count);
      d.add(testing_support::x87_reference_text(mean));
    }
    std::printf("%d %016" PRIx64 "\n", count, d.h);
  }
  return 0;
}
