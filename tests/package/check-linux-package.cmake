# Makes the Linux archive of a build with CPack, as scripts/package.sh does,
# unpacks it into a fresh folder and checks what a user finds there: the
# commands in bin/, each reporting the project's version, and the documents.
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
foreach(document README.md LICENSE docs/guide.md docs/viewer-class-tree.png)
  if(NOT EXISTS "${root}/share/doc/Quorbelix/${document}")
    message(FATAL_ERROR "missing share/doc/Quorbelix/${document}")
  endif()
endforeach()
string(REPLACE "," ";" COMMANDS "${COMMANDS}")
foreach(command IN LISTS COMMANDS)
  execute_process(COMMAND "${root}/bin/${command}" --version
                  OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "${command} ${VERSION}\n")
    message(FATAL_ERROR "bin/${command} --version gave ${result}: '${output}'")
  endif()
endforeach()
message(STATUS "${NAME}.tar.gz holds ${COMMANDS} and the documents")
