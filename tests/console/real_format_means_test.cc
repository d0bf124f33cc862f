// SPDX-License-Identifier: MIT
// The mean's text for every 16-bit total over every count from 1 to 300:
// against the x87 unit's own steps where there is one, and everywhere
// against per-count digests of those texts kept with the tests.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "tests/console/mean_texts.h"
#include "tests/console/x87_reference_format.h"

namespace {

using testing_support::fnv1a;
using testing_support::mean_text;
using testing_support::model_mean;

const std::map<int, std::uint64_t>& committed_digests() {
  static const std::map<int, std::uint64_t> d = [] {
    std::map<int, std::uint64_t> m;
    std::ifstream in(testing_support::mean_digest_file());
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::size_t at = line.find(' ');
      m[std::stoi(line.substr(0, at))] = std::stoull(line.substr(at + 1), nullptr, 16);
    }
    return m;
  }();
  return d;
}

TEST(MeanTexts, TheDigestFileCoversEveryCount) {
  const auto& d = committed_digests();
  ASSERT_EQ(d.size(), 300u) << testing_support::mean_digest_file();
  EXPECT_EQ(d.begin()->first, 1);
  EXPECT_EQ(d.rbegin()->first, 300);
}

// Counts lo..hi: each count's texts, in order of the total, digest to the
// committed value; on x86-64 each mean and each text is also the one the
// unit's own division and steps give.
void check_counts(int lo, int hi) {
  const auto& want = committed_digests();
  int mismatches = 0;
  for (int count = lo; count <= hi; ++count) {
    fnv1a d;
    for (int sum = -32768; sum <= 32767; ++sum) {
      float mean = model_mean(sum, count);
      std::string text = mean_text(mean);
      d.add(text);
#if defined(__x86_64__)
      float unit = static_cast<float>(static_cast<long double>(sum) / count);
      std::string ref = testing_support::x87_reference_text(unit);
      if ((std::memcmp(&unit, &mean, sizeof mean) != 0 || ref != text) && ++mismatches <= 5) {
        ADD_FAILURE() << sum << "/" << count << ": model " << text << ", unit " << ref;
      }
#endif
    }
    auto it = want.find(count);
    if ((it == want.end() || it->second != d.h) && ++mismatches <= 5) {
      ADD_FAILURE() << "count " << count << ": digest " << std::hex << d.h;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(MeanTexts, Counts1To75) { check_counts(1, 75); }
TEST(MeanTexts, Counts76To150) { check_counts(76, 150); }
TEST(MeanTexts, Counts151To225) { check_counts(151, 225); }
TEST(MeanTexts, Counts226To300) { check_counts(226, 300); }

}  // namespace
