// SPDX-License-Identifier: MIT
// The count of child runs within one test, for the systems whose child run
// is the test program started again (no fork): each run finds its own by
// its number. A folder of its own: the OS halves include it, and the
// support above them includes those halves.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The number of this child run within the current test (from 1), and the
// test's name. One count for every kind of body.
inline int child_run_number(std::string* name) {
  static std::string test;
  static int calls = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  *name = std::string(info->test_suite_name()) + "." + info->name();
  if (*name != test) {
    test = *name;
    calls = 0;
  }
  return ++calls;
}

}  // namespace testing_support
