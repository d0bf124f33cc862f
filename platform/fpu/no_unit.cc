// SPDX-License-Identifier: MIT
// The kind of arithmetic unit on a machine that has no x87: none, its
// operations being carried out in software (soft.cc).
#include "platform/fpu.h"

namespace platform {

int fpu_kind() { return 0; }

}  // namespace platform
