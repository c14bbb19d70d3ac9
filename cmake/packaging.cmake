# What the release packages hold, as install() rules, and CPack set up to make
# them: on Windows a ZIP archive with the programs and the documents side by
# side (the installer expects its files beside itself), on Linux a TGZ
# archive with the commands in bin/. scripts/package.sh builds and runs it.

# The programs of this build that go into the package; a program whose
# target is not part of the build is left out.
set(QBLX_PACKAGED_TARGETS quorbelix)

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
foreach(target IN LISTS QBLX_PACKAGED_TARGETS)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${QBLX_PROGRAM_DESTINATION})
    add_dependencies(packaged_programs ${target})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/docs/guide.md
        DESTINATION ${QBLX_DOC_DESTINATION})

set(CPACK_PACKAGE_NAME Quorbelix)
set(CPACK_PACKAGE_VENDOR "the Quorbelix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Classes for PureBasic")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Quorbelix-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME quorbelix-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
include(CPack)
