// SPDX-License-Identifier: MIT
// The fault course: the report line, the abnormal-end line and status 3.
#include "platform/handles.h"
#include "platform/process.h"
#include "fpenv/fpenv.h"

namespace fpenv {
namespace {

// The messages by fault table entry; entry 0 is no fault.
const char* const kMessages[8] = {
    "",
    "Domain",
    "Denormal",
    "Divide by 0",
    "Overflow",
    "Underflow",
    "Partial loss of precision",
    "Stack fault",
};

constexpr std::uint16_t kStackFault = 0x40;

void append(char*& p, const char* s) {
  while (*s) *p++ = *s++;
}

}  // namespace

int fault_index(std::uint16_t sw, std::uint16_t cw) {
  unsigned raised = (sw & 0x3Fu & ~cw) | (sw & kStackFault);
  for (int bit = 0; bit < 7; ++bit) {
    if (raised & (1u << bit)) return bit + 1;
  }
  return 0;
}

const char* fault_message(int k) { return kMessages[k]; }

void _fperror(int k) {
  if (k < 1 || k > 7) k = 1;
  platform::fault_noted();
  // "Floating point error: %s.\n" on the unbuffered text-mode error stream:
  // the line feed reaches the handle as CR LF.
  char line[64];
  char* p = line;
  append(p, "Floating point error: ");
  append(p, kMessages[k]);
  append(p, ".\r\n");
  platform::handle_write(2, line, static_cast<std::size_t>(p - line));
  abort();
}

void abort() {
  static const char kLine[] = "Abnormal program termination\r\n";
  platform::handle_write(2, kLine, sizeof kLine - 1);
  platform::_exit(3);
}

}  // namespace fpenv
