# Installs a build as someone building from source does,
#   cmake --install <build> --prefix <prefix>
# and checks what that gives: every command in <prefix>/bin answering
# --version, the documents and examples in <prefix>/share/doc/Quorbelix, and
# <prefix>/bin/quorbelix-installer accepting that layout: it installs into a
# preference folder with the installed programs as the tools' commands, and
# uninstalls again.
#   cmake -DBUILD_DIR=<build> -DDESTINATION=<folder> -DVERSION=<version>
#         -DCOMMANDS=<a,b> -P check-linux-install.cmake
file(REMOVE_RECURSE "${DESTINATION}")
set(prefix "${DESTINATION}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
string(REPLACE "," ";" COMMANDS "${COMMANDS}")
foreach(command IN LISTS COMMANDS)
  execute_process(COMMAND "${prefix}/bin/${command}" --version OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "${command} ${VERSION}\n")
    message(FATAL_ERROR "${prefix}/bin/${command} --version gave ${result}: '${output}'")
  endif()
endforeach()
foreach(file README.md LICENSE docs/guide.md examples/Zoo.pb examples/lib/Animals.pbi)
  if(NOT EXISTS "${prefix}/share/doc/Quorbelix/${file}")
    message(FATAL_ERROR "cmake --install left out share/doc/Quorbelix/${file}")
  endif()
endforeach()
foreach(file nvim/site/syntax/purebasic.vim nvim/site/ftdetect/purebasic.vim
             vim/vimfiles/syntax/purebasic.vim vim/vimfiles/ftdetect/purebasic.vim)
  if(NOT EXISTS "${prefix}/share/${file}")
    message(FATAL_ERROR "cmake --install left out share/${file}")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
qblx_check_installer("${prefix}/bin" "${DESTINATION}/purebasic-prefs")
message(STATUS "cmake --install gave ${prefix}/bin/{${COMMANDS}}")
