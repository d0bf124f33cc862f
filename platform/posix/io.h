// SPDX-License-Identifier: MIT
// Writing to a descriptor until every byte is taken: the one loop that the
// handles, the screen clear and the line editor's echo share.
#pragma once

#include <cstddef>

namespace platform {

// Writes n bytes of buf to descriptor fd, over partial writes and
// interruptions. Result: the count taken; below n when fd refused the rest,
// *err (when given) then holding the reason (an errno value; EIO for a
// write that took nothing and gave no reason).
std::size_t write_all(int fd, const void* buf, std::size_t n, int* err = nullptr);

}  // namespace platform
