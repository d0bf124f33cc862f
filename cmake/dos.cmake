# SPDX-License-Identifier: MIT
# Toolchain for DOS: clang's 16-bit x86 code (run on a 386 or later) over
# the 32-bit x86 C++ headers (libstdc++-12-dev-i386-cross), freestanding,
# linked by lld into one .COM segment (platform/dos/com.ld). CMake's own
# DOS platform sets only the names of libraries and programs (.lib, .exe).
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
# No C library to link a trial program with: trial builds are libraries.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The soft-float feature keeps every x87 instruction out of the compiled
# code (the probe's own are written by hand), without refusing the headers'
# long double as -mno-x87 would.
set(dos_flags "-m16 -march=i386 -ffreestanding -fno-pic -fno-asynchronous-unwind-tables -fno-stack-protector -ffunction-sections -fdata-sections -Xclang -target-feature -Xclang +soft-float")
set(CMAKE_C_FLAGS_INIT "${dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${dos_flags} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_ASM_FLAGS_INIT "-m16")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -fuse-ld=lld -Wl,--gc-sections")
set(BUILD_TESTING OFF CACHE BOOL "The suite runs on the build machine, not under DOS")
