# Translates PROGRAM_DIR/NAME.pb in a fresh copy WORK_DIR with QUORBELIX, runs
# the translation with PBRUN and compares its standard output with
# NAME.expected. Both programs must end with 0 and write nothing to standard
# error.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${PROGRAM_DIR}/ DESTINATION ${WORK_DIR})

execute_process(COMMAND ${QUORBELIX} ${NAME}.pb
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "quorbelix ${NAME}.pb ended with ${code}:\n${out}${err}")
endif()

execute_process(COMMAND ${PBRUN} ${NAME}_QBLX.pb
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE ${WORK_DIR}/${NAME}.actual "${out}")
if(NOT code EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "qblx_pbrun ${NAME}_QBLX.pb ended with ${code}:\n${err}")
endif()

file(READ ${PROGRAM_DIR}/${NAME}.expected expected)
if(out STREQUAL expected)
  return()
endif()

# The lines that differ, numbered from 1. Lines are cut off by hand, since a
# CMake list would split at ";" and keep "[...]" together.
function(take_line text_var line_var)
  string(FIND "${${text_var}}" "\n" at)
  if(at EQUAL -1)
    set(${line_var} "${${text_var}}" PARENT_SCOPE)
    set(${text_var} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${${text_var}}" 0 ${at} line)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${${text_var}}" ${at} -1 rest)
    set(${line_var} "${line}" PARENT_SCOPE)
    set(${text_var} "${rest}" PARENT_SCOPE)
  endif()
endfunction()

set(report "")
set(number 0)
set(want "${expected}")
set(got "${out}")
while(NOT want STREQUAL "" OR NOT got STREQUAL "")
  math(EXPR number "${number} + 1")
  set(want_line "<none>")
  set(got_line "<none>")
  if(NOT want STREQUAL "")
    take_line(want want_line)
  endif()
  if(NOT got STREQUAL "")
    take_line(got got_line)
  endif()
  if(NOT want_line STREQUAL got_line)
    string(APPEND report "line ${number}:\n  expected: ${want_line}\n  actual:   ${got_line}\n")
  endif()
endwhile()
message(FATAL_ERROR "${NAME}: the Debug output differs from ${NAME}.expected "
                    "(whole output in ${WORK_DIR}/${NAME}.actual):\n${report}")
