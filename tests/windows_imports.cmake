# SPDX-License-Identifier: MIT
# Fails when the Windows program imports a DLL that not every Windows has:
# only the system's own kernel32 and the C runtime msvcrt that every
# Windows carries are allowed.
# Usage: cmake -DOBJDUMP=objdump -DPROGRAM=path -P windows_imports.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
if(NOT names)
  message(FATAL_ERROR "no imported DLL found in ${PROGRAM}: not a Windows program?")
endif()
set(allowed kernel32.dll msvcrt.dll)
foreach(entry IN LISTS names)
  string(REPLACE "DLL Name: " "" dll "${entry}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST allowed)
    message(FATAL_ERROR "the program imports ${dll}, which not every Windows has")
  endif()
  message("imports ${dll}")
endforeach()
