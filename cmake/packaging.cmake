# What the release packages hold, as install() rules, and CPack set up to make
# them: on Windows a ZIP archive with the programs and the documents side by
# side (the installer expects its files beside itself), on Linux a TGZ
# archive with the commands in bin/. scripts/package.sh builds and runs it.

# The programs of the package: target, file description (the Windows
# version resource's) and file name on Windows. A program whose target is not
# part of this build is left out.
set(QBLX_PACKAGED_PROGRAMS
  "quorbelix|Quorbelix - Preprocessor|Quorbelix.exe"
  "quorbelix-lumenscopia|Quorbelix - Lumenscopia (class tree on the console)|quorbelix-lumenscopia"
  "quorbelix_lumenscopia|Quorbelix - Lumenscopia (class viewer)|Quorbelix Lumenscopia.exe"
  "quorbelix-windows|Quorbelix - Windows (message boxes and the class viewer on Linux)|quorbelix-windows"
  "quorbelix_installer|Quorbelix Installer|Quorbelix Installer.exe"
  "quorbelix-installer|Quorbelix Installer (the IDE's settings on Linux)|quorbelix-installer"
  "pbdebugger|Quorbelix - Debugger (starts the IDE's debugger)|PBDebugger.exe"
  "quorbelix-lsp|Quorbelix - Language server|Quorbelix LSP.exe")

if(WIN32)
  set(QBLX_PROGRAM_DESTINATION .)
  set(QBLX_DOC_DESTINATION .)
else()
  include(GNUInstallDirs)
  set(QBLX_PROGRAM_DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(QBLX_DOC_DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# `packaged_programs` builds just what the package holds.
add_custom_target(packaged_programs)
foreach(program IN LISTS QBLX_PACKAGED_PROGRAMS)
  string(REPLACE "|" ";" fields "${program}")
  list(GET fields 0 target)
  list(GET fields 1 description)
  list(GET fields 2 file_name)
  if(TARGET ${target})
    qblx_version_resource(${target} "${description}" "${file_name}")
    install(TARGETS ${target} RUNTIME DESTINATION ${QBLX_PROGRAM_DESTINATION})
    add_dependencies(packaged_programs ${target})
  endif()
endforeach()

# No resident file ("Quorbelix.res") is shipped: the generated code needs no
# resident declarations, a file the compiler cannot read would break every
# compile, and the installer goes on without one.

# The README and the LICENSE, and beside them docs/ with the guide and the
# pictures, as in the repository, so the links of both documents work; each
# document also as an HTML page, rendered by pandoc when the package is made
# (cmake/render-documents.cmake). The examples go beside the documents,
# without translations that a run by hand may have left.
file(GLOB QBLX_DOC_PICTURES ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${QBLX_DOC_DESTINATION})
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/development.md ${QBLX_DOC_PICTURES}
        DESTINATION ${QBLX_DOC_DESTINATION}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples DESTINATION ${QBLX_DOC_DESTINATION}
        PATTERN "*_QBLX.pb" EXCLUDE PATTERN "*_QBLX_INCLUDE.*" EXCLUDE)
# The syntax and file-type files for Vim and Neovim, where each looks below
# the prefix: Neovim in share/nvim/site (on its default runtime path for the
# prefix ~/.local and /usr/local), Vim in share/vim/vimfiles (the system's
# folder for the prefix /usr).
if(NOT WIN32)
  foreach(site share/nvim/site share/vim/vimfiles)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/editors/vim/ DESTINATION ${site})
  endforeach()
endif()
find_program(QBLX_PANDOC pandoc NO_CMAKE_FIND_ROOT_PATH)
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DPANDOC=${QBLX_PANDOC}\"
                \"-DSOURCE_DIR=${PROJECT_SOURCE_DIR}\"
                \"-DDESTINATION=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QBLX_DOC_DESTINATION}\"
                -P \"${PROJECT_SOURCE_DIR}/cmake/render-documents.cmake\"
              RESULT_VARIABLE result)
              if(NOT result EQUAL 0)
                message(FATAL_ERROR \"the HTML documents could not be made\")
              endif()")

set(CPACK_PACKAGE_NAME Quorbelix)
set(CPACK_PACKAGE_VENDOR "the Quorbelix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Classes for PureBasic")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The archive's name, also the name of the one folder it holds. (CPack's own
# variable does not keep its value past include(CPack).)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(QBLX_PACKAGE_NAME Quorbelix-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR TGZ)
  set(QBLX_PACKAGE_NAME quorbelix-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME ${QBLX_PACKAGE_NAME})
include(CPack)
