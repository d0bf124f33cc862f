# SPDX-License-Identifier: MIT
# What the build needs from the system, each missing piece reported with the
# Debian package that brings it and the way out. Included before project(),
# so that a machine without a compiler hears which package to install
# rather than that no CMAKE_CXX_COMPILER could be found.

# The Debian architecture of a cross build's target (a library is then
# installed as name:arch); empty for a native build.
function(_need_arch out)
  set(arch "${AVERAGE_ARCH}")  # cmake/cross.cmake's, when that is the toolchain
  if(CMAKE_CROSSCOMPILING AND NOT arch AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(COMMAND ${_need_tools}/machine --find multiarch ${CMAKE_LIBRARY_ARCHITECTURE}
                    OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  set(${out} "${arch}" PARENT_SCOPE)
endfunction()
set(_need_tools ${CMAKE_CURRENT_LIST_DIR}/../tools)

# Stops the configure: WHAT is needed for PURPOSE (program, suite, bench,
# windows or web: the tools/deps group that brings it, which also says the way
# out); a LIBRARY of a cross build's target comes with the cross groups,
# for its architecture. The Debian packages named are those of the group
# that are missing (the group's own, when none seems to be), as
# tools/deps reads them from debian/control.
function(need_fail what purpose)
  set(group ${purpose})
  if(ARGC GREATER 2 AND ARGV2 STREQUAL "library")
    _need_arch(arch)
    if(arch)
      set(group cross-libs ARCH=${arch})
      if(purpose STREQUAL "program")
        set(group cross-program-libs ARCH=${arch})
      endif()
    endif()
  endif()
  execute_process(COMMAND ${_need_tools}/deps --missing ${group}
                  OUTPUT_VARIABLE packages OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(which "of the Debian packages that bring it, these are missing: ${packages}")
  if(packages STREQUAL "")
    execute_process(COMMAND ${_need_tools}/deps --own ${group}
                    OUTPUT_VARIABLE packages OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(which "it comes with one of the Debian packages ${packages}")
  endif()
  set(install "apt-get install ${packages}")
  if(purpose STREQUAL "program")
    set(way "install them (${install}), or run `make run`, which installs what the program needs")
    set(role "to build the program")
  elseif(purpose STREQUAL "suite")
    set(way "install them (${install}; `make test` installs the suite's packages), or build the program alone with `make run` (or configure with -DBUILD_TESTING=OFF)")
    set(role "by the test suite only")
  elseif(purpose STREQUAL "windows")
    set(way "install them (${install}), or configure with -DBUILD_TESTING=OFF")
    set(role "by the Windows build's suite")
  elseif(purpose STREQUAL "web")
    set(way "install them (${install}; `make test-web` installs them), or configure with -DBUILD_TESTING=OFF")
    set(role "by the web build's suite")
  else()
    set(way "install them (${install}), or configure without -DAVERAGE_BENCH=ON")
    set(role "by the benchmarks only")
  endif()
  message(FATAL_ERROR "${what} is needed ${role}; ${which}: ${way}.")
endfunction()

# Before project(): a compiler of each language, unless one is named (CC,
# CXX, -DCMAKE_CXX_COMPILER) or a toolchain file picks it.
if(NOT CMAKE_TOOLCHAIN_FILE AND NOT DEFINED PROJECT_NAME)
  foreach(lang_names IN ITEMS "C;CC;cc;gcc" "CXX;CXX;c++;g++")
    list(GET lang_names 0 lang)
    list(GET lang_names 1 env)
    list(GET lang_names 2 name1)
    list(GET lang_names 3 name2)
    if(NOT CMAKE_${lang}_COMPILER AND NOT DEFINED ENV{${env}})
      find_program(_need_compiler NAMES ${name1} ${name2} NO_CACHE)
      if(NOT _need_compiler)
        need_fail("A ${lang} compiler" program)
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
      need_fail("pkg-config" program)
    endif()
    pkg_check_modules(TINFO QUIET tinfo)
    if(NOT TINFO_FOUND)
      need_fail("The terminfo library tinfo" program library)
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
      if(EMSCRIPTEN)
        need_fail("GoogleTest's sources" web)
      else()
        need_fail("GoogleTest's sources" windows)
      endif()
    endif()
  else()
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
      need_fail("GoogleTest" suite library)
    endif()
    find_path(MPFR_INCLUDE_DIR mpfr.h)
    find_library(MPFR_LIBRARY NAMES libmpfr.a mpfr)
    if(NOT MPFR_INCLUDE_DIR OR NOT MPFR_LIBRARY)
      need_fail("MPFR" suite library)
    endif()
    find_library(GMP_LIBRARY NAMES libgmp.a gmp)
    if(NOT GMP_LIBRARY)
      need_fail("GMP" suite library)
    endif()
  endif()
  find_package(Python3 QUIET COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    need_fail("Python 3" suite)
  endif()
  find_program(GROFF groff)
  if(NOT GROFF)
    need_fail("groff" suite)
  endif()
  find_program(LEXGROG lexgrog)
  if(NOT LEXGROG)
    need_fail("lexgrog" suite)
  endif()
endmacro()

# The benchmarks': Google Benchmark.
macro(need_bench)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    need_fail("Google Benchmark" bench)
  endif()
endmacro()
