// SPDX-License-Identifier: MIT
// The averaging dialogue itself.
#include "dialogue/dialogue.h"

#include "console/streams.h"
#include "dialogue/conio.h"
#include "platform/fpu.h"
#include "platform/table.h"

namespace dialogue {
namespace {

// The count and the table live in static storage, so a read that fails
// leaves them 0. The table has room for every count a 16-bit max can hold.
std::int16_t max;
AVERAGE_TABLE std::int16_t n[32767];

std::int16_t wrap_add(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

}  // namespace

float mean_of(std::int16_t sum, std::int16_t max) {
  // Complete, any fault taken, before anything of the result is written.
  return platform::fpu_mean(sum, max);
}

int main() {
  using console::cin;
  using console::cout;
  clrscr();
  cout << "Enter max:";
  cin >> max;
  std::int16_t sum = 0;
  for (std::int16_t i = 0; i < max; i = static_cast<std::int16_t>(i + 1)) {
    cout << "Enter a number :";
    // Read through a local, which starts as the entry does, since the
    // table may be out of a reference's reach (platform/table.h).
    std::int16_t entry = n[i];
    cin >> entry;
    n[i] = entry;
    sum = wrap_add(sum, entry);
  }
  float mean = mean_of(sum, max);
  cout << "Average=" << mean;
  return getch();
}

}  // namespace dialogue
