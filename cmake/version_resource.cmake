# qblx_version_resource(target "File description" "Original file name")
# gives a Windows program a version resource with the project's version
# (project() at the top) and the description and file name shown in the
# file's properties. Does nothing outside Windows builds.
function(qblx_version_resource target description original_name)
  if(NOT WIN32)
    return()
  endif()
  set(QBLX_RC_DESCRIPTION "${description}")
  set(QBLX_RC_ORIGINAL_NAME "${original_name}")
  get_filename_component(QBLX_RC_INTERNAL_NAME "${original_name}" NAME_WE)
  set(rc_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in" "${rc_file}" @ONLY)
  target_sources(${target} PRIVATE "${rc_file}")
endfunction()
