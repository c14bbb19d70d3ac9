# Checks an unpacked Linux archive (scripts/package.sh runs it on the release
# archive): its documents and examples, and that no command needs a newer
# glibc or C++ library than its README states.
#   cmake -DROOT=<the archive's folder> -P check-unpacked-linux.cmake
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)
qblx_check_documents("${ROOT}/share/doc/Quorbelix")
qblx_check_glibc("${ROOT}/bin" "${ROOT}/share/doc/Quorbelix/README.md")
