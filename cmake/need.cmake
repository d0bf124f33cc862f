# SPDX-License-Identifier: MIT
# What the build needs from the system, each missing piece reported with the
# Debian package that brings it and the way out. Included before project(),
# so that a machine without a compiler hears which package to install
# rather than that no CMAKE_CXX_COMPILER could be found.

# The Debian architecture of a cross build's target (a library is then
# installed as name:arch); empty for a native build.
function(_need_arch out)
  set(arch "${AVERAGE_ARCH}")  # cmake/cross.cmake's, when that is the toolchain
  if(CMAKE_CROSSCOMPILING AND NOT arch)
    set(map aarch64-linux-gnu=arm64 arm-linux-gnueabihf=armhf i386-linux-gnu=i386
            s390x-linux-gnu=s390x powerpc64le-linux-gnu=ppc64el)
    foreach(pair IN LISTS map)
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 triplet)
      list(GET pair 1 debian)
      if(CMAKE_LIBRARY_ARCHITECTURE STREQUAL triplet)
        set(arch ${debian})
      endif()
    endforeach()
  endif()
  set(${out} "${arch}" PARENT_SCOPE)
endfunction()

# Stops the configure: WHAT, from Debian package PACKAGE (a library of a
# cross build's target gets its :arch), is needed for PURPOSE: program,
# suite or bench, which says the way out.
function(need_fail what package purpose)
  if(ARGC GREATER 3 AND ARGV3 STREQUAL "library")
    _need_arch(arch)
    if(arch)
      set(package "${package}:${arch}")
    endif()
  endif()
  if(purpose STREQUAL "program")
    set(way "install it (apt-get install ${package}), or run `make run`, which installs what the program needs")
    set(role "to build the program")
  elseif(purpose STREQUAL "suite")
    set(way "install it (apt-get install ${package}; `make test` installs the suite's packages), or build the program alone with `make run` (or configure with -DBUILD_TESTING=OFF)")
    set(role "by the test suite only")
  else()
    set(way "install it (apt-get install ${package}), or configure without -DAVERAGE_BENCH=ON")
    set(role "by the benchmarks only")
  endif()
  message(FATAL_ERROR "${what} (Debian package ${package}) is needed ${role}: ${way}.")
endfunction()

# Before project(): a compiler of each language, unless one is named (CC,
# CXX, -DCMAKE_CXX_COMPILER) or a toolchain file picks it.
if(NOT CMAKE_TOOLCHAIN_FILE AND NOT DEFINED PROJECT_NAME)
  foreach(lang_names IN ITEMS "C;CC;cc;gcc;gcc" "CXX;CXX;c++;g++;g++")
    list(GET lang_names 0 lang)
    list(GET lang_names 1 env)
    list(GET lang_names 2 name1)
    list(GET lang_names 3 name2)
    list(GET lang_names 4 package)
    if(NOT CMAKE_${lang}_COMPILER AND NOT DEFINED ENV{${env}})
      find_program(_need_compiler NAMES ${name1} ${name2} NO_CACHE)
      if(NOT _need_compiler)
        need_fail("A ${lang} compiler" g++ program)
      endif()
      unset(_need_compiler)
    endif()
  endforeach()
endif()

# The program's own: pkg-config and terminfo's library. Linux has it as
# tinfo (a BSD or macOS port would take terminfo from its curses library
# instead); the Windows console needs neither.
macro(need_program)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(PkgConfig QUIET)
    if(NOT PKG_CONFIG_FOUND)
      need_fail("pkg-config" pkg-config program)
    endif()
    pkg_check_modules(TINFO QUIET tinfo)
    if(NOT TINFO_FOUND)
      need_fail("The terminfo library tinfo" libncurses-dev program library)
    endif()
  endif()
endmacro()

# The suite's: GoogleTest; MPFR and GMP, the correctly rounded reference
# for the extended real (the static libraries first: a cross build links
# every test program statically); Python 3 for the end-to-end runs; groff
# and lexgrog for the man page's check.
macro(need_suite)
  if(WIN32 OR EMSCRIPTEN)
    # Debian has GoogleTest's sources, built with the Windows or wasm
    # toolchain, and no MPFR for either: its tests are left out there.
    if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
      need_fail("GoogleTest's sources" googletest suite)
    endif()
  else()
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
      need_fail("GoogleTest" libgtest-dev suite library)
    endif()
    find_path(MPFR_INCLUDE_DIR mpfr.h)
    find_library(MPFR_LIBRARY NAMES libmpfr.a mpfr)
    if(NOT MPFR_INCLUDE_DIR OR NOT MPFR_LIBRARY)
      need_fail("MPFR" libmpfr-dev suite library)
    endif()
    find_library(GMP_LIBRARY NAMES libgmp.a gmp)
    if(NOT GMP_LIBRARY)
      need_fail("GMP" libgmp-dev suite library)
    endif()
  endif()
  find_package(Python3 QUIET COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    need_fail("Python 3" python3 suite)
  endif()
  find_program(GROFF groff)
  if(NOT GROFF)
    need_fail("groff" groff-base suite)
  endif()
  find_program(LEXGROG lexgrog)
  if(NOT LEXGROG)
    need_fail("lexgrog" man-db suite)
  endif()
endmacro()

# The benchmarks': Google Benchmark.
macro(need_bench)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    need_fail("Google Benchmark" libbenchmark-dev bench library)
  endif()
endmacro()
