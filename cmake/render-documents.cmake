# Renders the Markdown documents of a package as HTML pages beside them, with
# pandoc, for readers who open them in a browser: the pictures keep their
# relative paths and links between the documents point at the HTML pages.
# Run at install time (so when CPack makes a package):
#   cmake -DPANDOC=<pandoc> -DSOURCE_DIR=<repository> -DDESTINATION=<folder>
#         -P render-documents.cmake
# DESTINATION is the package's document folder: README.html goes there, the
# guide and the development notes into its docs/.
# Without pandoc (a build from source needs none) the Markdown documents are
# installed alone; the package checks refuse a package without its pages.
if(NOT PANDOC)
  message(WARNING "pandoc not found: the documents are installed without their HTML pages "
                  "(a release package needs them: run scripts/setup.sh)")
  return()
endif()
foreach(document "README|Quorbelix" "docs/guide|Quorbelix user guide"
                 "docs/development|Developing Quorbelix")
  string(REPLACE "|" ";" fields "${document}")
  list(GET fields 0 name)
  list(GET fields 1 title)
  get_filename_component(folder "${DESTINATION}/${name}.html" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(
    COMMAND "${PANDOC}" --from gfm --to html5 --standalone
            --metadata "pagetitle=${title}"
            --lua-filter "${SOURCE_DIR}/cmake/markdown-links-to-html.lua"
            --output "${DESTINATION}/${name}.html" "${SOURCE_DIR}/${name}.md"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR errors)
    message(FATAL_ERROR "pandoc could not render ${name}.md (${result}): ${errors}")
  endif()
endforeach()
