// SPDX-License-Identifier: MIT
// The mean's text: ns per value over a fixed set of 10,000 single-precision
// means (16-bit totals over counts 1 to 300), against snprintf("%f") and
// std::to_chars(fixed, 6) on the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "console/real_format.h"

namespace {

// Builds the set on the first call and returns the same vector afterwards, so all three benchmarks
// format identical values; the fixed seed repeats the draws.
const std::vector<float>& means() {
  static const std::vector<float> v = [] {
    std::mt19937 rng(12345);
    // Counts start at 1, so the division below never meets a zero.
    std::uniform_int_distribution<int> total(-32768, 32767), count(1, 300);
    std::vector<float> out;
    for (int i = 0; i < 10000; ++i) {
      // Divides in long double, then rounds once to float: 7 over 2 gives 3.5.
      out.push_back(static_cast<float>(static_cast<long double>(total(rng)) / count(rng)));
    }
    return out;
  }();
  return v;
}

void BM_own_format(benchmark::State& state) {
  char area[console::kRealArea];
  const char* prefix;
  for (auto _ : state) {
    for (float m : means()) {
      // What precedes the number comes back through prefix, apart from area; joining the two is
      // not timed.
      int n = console::real_text(xr::x_from_float(m), console::real_style{}, area, sizeof area,
                                 &prefix);
      // Counts as a use of the result, so the compiler cannot drop the formatting.
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(area[0]);
    }
  }
  // One iteration formats the whole set: 3 iterations make 30,000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(means().size()));
}

void BM_snprintf_f(benchmark::State& state) {
  char area[64];
  for (auto _ : state) {
    for (float m : means()) {
      // The longest possible text, -32768.000000, needs 13 characters and a NUL.
      int n = std::snprintf(area, sizeof area, "%f", static_cast<double>(m));
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(area[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(means().size()));
}

void BM_to_chars_fixed6(benchmark::State& state) {
  char area[64];
  for (auto _ : state) {
    for (float m : means()) {
      // Writes no NUL; r.ptr marks the text's end.
      auto r = std::to_chars(area, area + sizeof area, m, std::chars_format::fixed, 6);
      benchmark::DoNotOptimize(r.ptr);
      benchmark::DoNotOptimize(area[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(means().size()));
}

BENCHMARK(BM_own_format);
BENCHMARK(BM_snprintf_f);
BENCHMARK(BM_to_chars_fixed6);

}  // namespace

BENCHMARK_MAIN();
