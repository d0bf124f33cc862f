// SPDX-License-Identifier: MIT
// Start-up that cannot get the streams' buffers ends the run abnormally.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dialogue/dialogue.h"
#include "os_support.h"

namespace {

// This process's data size in bytes, as the kernel counts it against
// RLIMIT_DATA.
long data_size() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmData:", 0) == 0) return std::atol(line.c_str() + 7) * 1024;
  }
  return -1;
}

TEST(StartUp, BuffersThatCannotBeHadEndTheRunAbnormally) {
#if !defined(__linux__)
  GTEST_SKIP() << "the data size is read from Linux's /proc";
#endif
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the checked build's allocator reports exhaustion itself";
#endif
#if defined(AVERAGE_EMULATED)
  GTEST_SKIP() << "under emulation the data limit also counts the emulator's own memory";
#endif
  auto r = testing_support::in_child(2, [] {
    long now = data_size();
    if (now < 0) ::_exit(98);
    struct rlimit lim = {static_cast<rlim_t>(now + (1 << 20)), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_DATA, &lim) != 0) ::_exit(98);
    // Use up what is left, from large pieces down to the smallest. Below
    // 1 KiB every size class is asked for in turn: pieces that earlier tests
    // freed wait in per-size caches, and only a request of their own size
    // takes them.
    [[maybe_unused]] static void* volatile kept;  // keeps every allocation
    for (std::size_t size = 1 << 16; size >= 16; size -= size > 1024 ? size / 2 : 16) {
      for (void* p = std::malloc(size); p != nullptr; p = std::malloc(size)) kept = p;
    }
    dialogue::start();
    ::_exit(0);  // not reached: the start-up must not go on
  });
  EXPECT_EQ(r.bytes, "Abnormal program termination\r\n");
  EXPECT_EQ(r.status, 3);
}

}  // namespace
