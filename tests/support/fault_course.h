// SPDX-License-Identifier: MIT
// Operations run in a child process under the floating-point settings the
// program loads, with handle 2 on a pipe: what the fault course wrote and
// how the child ended.
#pragma once

#include <string>

#include "fpenv/fpenv.h"
#include "os_support.h"
#include "platform/fpu.h"
#include "platform/process.h"

namespace testing_support {

// Runs op in a child under the loaded settings; a child that op does not
// end ends with status 0.
inline child_run under_settings(void (*op)()) {
  return in_child(2, [op] {
    fpenv::start();
    op();
    platform::fpu_wait();
    platform::_exit(0);
  });
}

// What the fault course writes for the entry with this message.
inline std::string report(const char* message) {
  return std::string("Floating point error: ") + message + ".\r\nAbnormal program termination\r\n";
}

}  // namespace testing_support
