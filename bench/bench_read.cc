// SPDX-License-Identifier: MIT
// Number reading: 100,000 typed numbers (mixed bases, signs, blank lines)
// read through cin from a real file, against strtol and std::from_chars on
// the same bytes in memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <random>
#include <string>

#include "console/streams.h"
#include "platform/posix/handles.h"

namespace {

// Builds the text on the first call and returns the same string to each benchmark. The fixed seed
// repeats the draws, and form gives about one number in ten each special shape: 1 a plus sign
// unless negative, 2 hexadecimal, 3 octal, 4 a blank line after it, 5 a space and a tab instead of
// a line end.
const std::string& typed() {
  static const std::string text = [] {
    std::mt19937 rng(777);
    std::uniform_int_distribution<int> value(-32768, 32767), form(0, 9);
    std::string s;
    char b[32];
    for (int i = 0; i < 100000; ++i) {
      int v = value(rng);
      int f = form(rng);
      // The magnitude is kept apart from the sign because %X and %o take unsigned values: -255
      // becomes -0xFF in form 2 and -0377 in form 3.
      unsigned a = static_cast<unsigned>(v < 0 ? -v : v);
      const char* sign = v < 0 ? "-" : (f == 1 ? "+" : "");
      if (f == 2) std::snprintf(b, sizeof b, "%s0x%X", sign, a);
      else if (f == 3) std::snprintf(b, sizeof b, "%s0%o", sign, a);
      else std::snprintf(b, sizeof b, "%s%u", sign, a);
      s += b;
      s += (f == 4) ? "\n\n" : (f == 5 ? " \t" : "\n");
    }
    return s;
  }();
  return text;
}

void BM_cin_from_file(benchmark::State& state) {
  int fd = ::memfd_create("typed", MFD_CLOEXEC);
  const std::string& t = typed();
  if (::write(fd, t.data(), t.size()) != static_cast<ssize_t>(t.size())) std::abort();
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  long total = 0;
  for (auto _ : state) {
    ::lseek(fd, 0, SEEK_SET);
    platform::bind_handle(0, fd);
    platform::bind_handle(1, null);
    platform::bind_handle(2, null);
    console::setup();
    std::int16_t v;
    for (int i = 0; i < 100000; ++i) {
      console::cin >> v;
      total += v;
    }
    // A failed read leaves state set, and later reads then return at once without storing, so one
    // check after the loop covers all 100,000.
    if (console::cin.state != 0) std::abort();
    console::cleanup();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * 100000);
  ::close(fd);
  ::close(null);
}

void BM_strtol(benchmark::State& state) {
  const char* begin = typed().c_str();
  long total = 0;
  for (auto _ : state) {
    const char* p = begin;
    char* end;
    for (int i = 0; i < 100000; ++i) {
      // Base 0 makes strtol choose the base from the prefix, after skipping white space itself;
      // end is where the next number's search starts.
      total += static_cast<std::int16_t>(std::strtol(p, &end, 0));
      p = end;
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * 100000);
}

// from_chars takes neither white space, a '+' nor a base prefix: those are
// done by hand, as a caller of it would.
void BM_from_chars(benchmark::State& state) {
  const std::string& t = typed();
  const char* last = t.data() + t.size();
  long total = 0;
  for (auto _ : state) {
    const char* p = t.data();
    for (int i = 0; i < 100000; ++i) {
      while (*p == ' ' || *p == '\n' || *p == '\t') ++p;
      bool neg = *p == '-';
      if (*p == '-' || *p == '+') ++p;
      int base = 10;
      // A lone 0 stays decimal so that a digit is left to parse. For -0x1F4 the sign is already
      // passed, p moves on to 1F4, and from_chars gives 500, negated when it is added.
      if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) { base = 16; p += 2; }
      else if (p[0] == '0' && p[1] >= '0' && p[1] <= '7') { base = 8; ++p; }
      long v = 0;
      p = std::from_chars(p, last, v, base).ptr;
      total += static_cast<std::int16_t>(neg ? -v : v);
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * 100000);
}

BENCHMARK(BM_cin_from_file)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_strtol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_from_chars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
