# SPDX-License-Identifier: MIT
# Cross build for the Linux of one Debian architecture (AVERAGE_ARCH: i386,
# armhf, s390x, ppc64el, arm64, ...) with Debian's cross compiler and the
# target's libraries, installed for that architecture or unpacked into
# AVERAGE_SYSROOT (cmake/cross-setup). Test programs run under user-mode
# emulation, so CTest works as at home.
if(NOT AVERAGE_ARCH)
  message(FATAL_ERROR "cross build: set AVERAGE_ARCH to a Debian architecture (e.g. s390x)")
endif()
# Kept for the compiler checks, which read this file again in a project of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AVERAGE_ARCH AVERAGE_SYSROOT)

# The machine's row of tools/machines.tab: its compiler's triple, where its
# libraries stand (i386-linux-gnu for the compiler i686-linux-gnu), the
# emulator that runs its programs here.
foreach(field triple multiarch qemu)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/machine ${AVERAGE_ARCH} ${field}
                  OUTPUT_VARIABLE ${field} OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE why ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cross build: ${why}")
  endif()
endforeach()
string(REGEX REPLACE "-.*" "" cpu "${triple}")

# Without the cross compiler, the packages that bring it and the emulator.
find_program(_cross_cxx ${triple}-g++ NO_CACHE)
if(NOT _cross_cxx)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/deps --own cross-tools ARCH=${AVERAGE_ARCH}
                  OUTPUT_VARIABLE packages OUTPUT_STRIP_TRAILING_WHITESPACE)
  message(FATAL_ERROR "cross build: no ${triple}-g++ here: install ${packages} "
                      "(tools/deps cross-tools ARCH=${AVERAGE_ARCH} does)")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cpu})
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${multiarch})

# Libraries and packages of the target only; programs (python3, the
# emulator) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triple} /usr)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${multiarch}/pkgconfig:/usr/share/pkgconfig)
set(libs -static)
if(AVERAGE_SYSROOT AND EXISTS ${AVERAGE_SYSROOT}/usr/lib/${multiarch})
  set(root ${AVERAGE_SYSROOT})
  list(PREPEND CMAKE_FIND_ROOT_PATH ${root})
  # Its pkg-config files name /usr: the sysroot goes in front of every path.
  set(ENV{PKG_CONFIG_LIBDIR} ${root}/usr/lib/${multiarch}/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${root})
  # The compiler looks for headers and libraries by name in its own places
  # only: these are told.
  set(CMAKE_C_FLAGS_INIT "-isystem ${root}/usr/include/${multiarch} -isystem ${root}/usr/include")
  set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
  list(APPEND libs -L${root}/usr/lib/${multiarch})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program of this build, the test programs too, is linked statically:
# under user-mode emulation a dynamically linked child process can hang
# right after fork, and a static program needs no target loader anyway.
list(JOIN libs " " CMAKE_EXE_LINKER_FLAGS_INIT)

# Test programs run under the emulator; the program alone needs none. (The
# compiler checks, a project of their own, run nothing.)
get_property(in_check GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_check)
  find_program(AVERAGE_QEMU ${qemu})
  if(AVERAGE_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${AVERAGE_QEMU})
  elseif(DEFINED BUILD_TESTING AND NOT BUILD_TESTING)
    message(STATUS "cross build: no ${qemu} here (Debian package qemu-user): "
                   "the program is built, and cannot be run on this machine")
  else()
    message(FATAL_ERROR "cross build: the suite runs its programs under ${qemu}, which is "
                        "not installed (Debian package qemu-user): install it, or configure "
                        "with -DBUILD_TESTING=OFF to build the program alone")
  endif()
endif()
