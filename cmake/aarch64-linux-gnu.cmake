# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux (`make test-aarch64`): the cross build of
# cmake/cross.cmake for Debian's arm64, whose libraries a multiarch system
# installs beside its own (dpkg --add-architecture arm64).
set(AVERAGE_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
