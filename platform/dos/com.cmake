# SPDX-License-Identifier: MIT
# The DOS program: the linked image cut to its bytes from offset 100h, as
# DOS loads a .COM, at the top of the build (build-dos/AVERAGE.COM).
find_program(AVERAGE_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14 REQUIRED)
add_custom_command(TARGET average POST_BUILD
  COMMAND ${AVERAGE_OBJCOPY} -O binary $<TARGET_FILE:average> ${CMAKE_BINARY_DIR}/AVERAGE.COM
  BYPRODUCTS ${CMAKE_BINARY_DIR}/AVERAGE.COM
  VERBATIM)
