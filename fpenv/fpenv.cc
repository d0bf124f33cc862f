// SPDX-License-Identifier: MIT
// The arithmetic unit's settings for the whole run.
#include "fpenv/fpenv.h"

#include "platform/fpu.h"

namespace fpenv {

const std::uint16_t _default87 = 0x1330;
int _8087 = 0;

void fpreset() {
  std::uint16_t cw = _default87;
  if (_8087 == 3) cw |= kDenormalMask;
  platform::fpu_reset(cw);
}

namespace {

void on_fault(std::uint16_t sw, std::uint16_t cw) {
  int k = fault_index(sw, cw);
  // The trap fires only for an unmasked flag; should the words read back
  // disagree, the invalid operation is the one condition this program can
  // meet.
  _fperror(k != 0 ? k : 1);
}

}  // namespace

void start() {
  _8087 = platform::fpu_kind();
  fpreset();
  platform::fpu_trap(on_fault);
}

}  // namespace fpenv
