# Makes the release zip of a Windows build with CPack, as scripts/package.sh
# does, unpacks it into a fresh folder, as a user does, and checks its
# documents (also as HTML pages that show the pictures and link to each
# other) and examples:
#   cmake -DCPACK=<cpack> -DBUILD_DIR=<build> -DDESTINATION=<folder> -P unpack-package.cmake
file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}/archive")
execute_process(COMMAND "${CPACK}" -G ZIP -B "${DESTINATION}/archive"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
file(GLOB archives "${DESTINATION}/archive/*.zip")
list(LENGTH archives count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zip archive, found: ${archives}")
endif()
file(ARCHIVE_EXTRACT INPUT "${archives}" DESTINATION "${DESTINATION}")
file(REMOVE_RECURSE "${DESTINATION}/archive")
file(GLOB roots LIST_DIRECTORIES true "${DESTINATION}/*")
list(LENGTH roots count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected the zip to hold one folder, found: ${roots}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../package/package_checks.cmake)
qblx_check_documents("${roots}")
message(STATUS "unpacked ${archives} into ${DESTINATION}")
