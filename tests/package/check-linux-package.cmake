# Makes the Linux archive of a build with CPack, as scripts/package.sh does,
# unpacks it into a fresh folder and checks what a user finds there: the
# commands in bin/, each answering --help and reporting the project's version,
# needing no newer glibc than the README states (and, but for the window
# program, no window library), and the documents (also as
# HTML) with the examples; and, when it holds quorbelix-installer, that the
# installer puts the paths of the archive's own quorbelix and
# quorbelix-lumenscopia into the IDE's settings and takes them out again.
#   cmake -DCPACK=<cpack> -DBUILD_DIR=<build> -DDESTINATION=<folder>
#         -DNAME=<package name> -DVERSION=<version> -DCOMMANDS=<a,b> -P check-linux-package.cmake
file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")
execute_process(COMMAND "${CPACK}" -G TGZ -B "${DESTINATION}"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
set(archive "${DESTINATION}/${NAME}.tar.gz")
if(NOT EXISTS "${archive}")
  message(FATAL_ERROR "no archive ${archive}")
endif()
file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${DESTINATION}")
set(root "${DESTINATION}/${NAME}")
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
qblx_check_documents("${root}/share/doc/Quorbelix")
string(REPLACE "," ";" COMMANDS "${COMMANDS}")
foreach(command IN LISTS COMMANDS)
  execute_process(COMMAND "${root}/bin/${command}" --version
                  OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "${command} ${VERSION}\n")
    message(FATAL_ERROR "bin/${command} --version gave ${result}: '${output}'")
  endif()
  execute_process(COMMAND "${root}/bin/${command}" --help
                  OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT output MATCHES "^[Uu]sage: ${command} ")
    message(FATAL_ERROR "bin/${command} --help gave ${result}: '${output}'")
  endif()
endforeach()
qblx_check_glibc("${root}/bin" "${root}/share/doc/Quorbelix/README.md")
# Only the window program loads a window library: the commands run in a
# terminal or CI without one.
foreach(command IN LISTS COMMANDS)
  if(command STREQUAL "quorbelix-windows")
    continue()
  endif()
  execute_process(COMMAND objdump -p "${root}/bin/${command}" OUTPUT_VARIABLE headers)
  if(headers MATCHES "NEEDED +lib(gtk|gdk|X11)")
    message(FATAL_ERROR "bin/${command} needs a window library")
  endif()
endforeach()
list(FIND COMMANDS quorbelix-installer installer_at)
if(NOT installer_at EQUAL -1)
  qblx_check_installer("${root}/bin" "${DESTINATION}/purebasic-prefs")
endif()
message(STATUS "${NAME}.tar.gz holds ${COMMANDS} and the documents")
