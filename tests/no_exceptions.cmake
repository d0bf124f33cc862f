# SPDX-License-Identifier: MIT
# Fails when the program's image carries the C++ exception machinery: the
# throw and catch entries, the C++ personality routine, the demangler that
# terminate's report uses. (The unwinder's core stays: the static C
# library's own stdio needs it for thread-cancellation clean-up.)
# Usage: cmake -DNM=nm -DPROGRAM=path -DSTATIC=ON|OFF -P no_exceptions.cmake
if(NOT STATIC)
  message("skipped: a dynamic program takes these from the shared C++ runtime")
  return()
endif()
execute_process(COMMAND ${NM} ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} ${PROGRAM} failed")
endif()
string(REGEX MATCHALL
  "[^\n]* (__cxa_throw|__cxa_allocate_exception|__cxa_begin_catch|__gxx_personality_v0|__cxa_demangle)\n"
  found "${symbols}")
list(JOIN found "" found)
if(found)
  message(FATAL_ERROR "the image carries the exception machinery:\n${found}")
endif()
