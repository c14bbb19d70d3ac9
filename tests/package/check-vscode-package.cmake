# Writes the VS Code extension's .vsix from this build's Linux programs, as
# scripts/package.sh does from both builds, unpacks it (a .vsix is a zip) and
# checks what VS Code installs: the manifest with the project's version, the
# grammar, the language configuration, the entry script, the run-time npm
# packages and the bundled programs; then runs the extension's Node tests on
# the unpacked folder, so its entry script starts the server it bundles.
#   cmake -DNODE=<node> -DEXTENSION_DIR=<editors/vscode> -DDESTINATION=<folder>
#         -DVERSION=<version> -DLINUX_SERVER=<quorbelix-lsp> -DLINUX_TRANSLATOR=<quorbelix>
#         [-DWINDOWS_SERVER=<Quorbelix LSP.exe> -DWINDOWS_TRANSLATOR=<Quorbelix.exe>]
#         -P check-vscode-package.cmake
file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")
set(vsix "${DESTINATION}/quorbelix-${VERSION}.vsix")
set(programs --linux-server "${LINUX_SERVER}" --linux-translator "${LINUX_TRANSLATOR}")
set(expected_platforms "linux-x64")
if(WINDOWS_SERVER)
  list(APPEND programs --windows-server "${WINDOWS_SERVER}" --windows-translator "${WINDOWS_TRANSLATOR}")
  string(APPEND expected_platforms "\nwin32-x64")
endif()
execute_process(COMMAND "${NODE}" "${EXTENSION_DIR}/tools/pack.js" --version "${VERSION}" --out "${vsix}" ${programs}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${vsix}")
  message(FATAL_ERROR "pack.js failed: ${result}\n${output}")
endif()

file(ARCHIVE_EXTRACT INPUT "${vsix}" DESTINATION "${DESTINATION}/unpacked")
set(root "${DESTINATION}/unpacked/extension")
foreach(entry package.json README.md LICENSE.txt language-configuration.json
              syntaxes/purebasic.tmLanguage.json src/extension.js src/servers.js
              src/translate.js src/class_tree.js
              node_modules/vscode-languageclient/package.json
              node_modules/vscode-languageserver-protocol/package.json
              node_modules/vscode-jsonrpc/package.json
              server/linux-x64/quorbelix-lsp server/linux-x64/quorbelix)
  if(NOT EXISTS "${root}/${entry}")
    message(FATAL_ERROR "the .vsix holds no extension/${entry}")
  endif()
endforeach()
if(WINDOWS_SERVER)
  foreach(entry "server/win32-x64/Quorbelix LSP.exe" server/win32-x64/Quorbelix.exe)
    if(NOT EXISTS "${root}/${entry}")
      message(FATAL_ERROR "the .vsix holds no extension/${entry}")
    endif()
  endforeach()
endif()
file(READ "${root}/server/included.txt" included)
if(NOT included STREQUAL "${expected_platforms}\n")
  message(FATAL_ERROR "server/included.txt lists '${included}', not '${expected_platforms}'")
endif()
foreach(entry node_modules/@vscode/vsce node_modules/vscode-tmgrammar-test test tools)
  if(EXISTS "${root}/${entry}")
    message(FATAL_ERROR "the .vsix holds extension/${entry}, which is for development only")
  endif()
endforeach()

file(READ "${root}/package.json" manifest)
string(JSON version GET "${manifest}" version)
string(JSON main GET "${manifest}" main)
string(JSON language GET "${manifest}" contributes languages 0 id)
string(JSON grammar GET "${manifest}" contributes grammars 0 path)
if(NOT version STREQUAL VERSION OR NOT language STREQUAL "purebasic"
   OR NOT EXISTS "${root}/${main}" OR NOT EXISTS "${root}/${grammar}")
  message(FATAL_ERROR "package.json: version ${version}, main ${main}, language ${language}, grammar ${grammar}")
endif()

# The entry script of the unpacked package, its own node_modules and its
# bundled programs, started as in VS Code: the tests come from the source
# folder, the scripts they load from the package.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "QBLX_EXTENSION_ROOT=${root}"
                        "${NODE}" --test "${EXTENSION_DIR}/test/client.test.js"
                WORKING_DIRECTORY "${EXTENSION_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the extension's tests failed on the unpacked .vsix:\n${output}")
endif()
message(STATUS "quorbelix-${VERSION}.vsix holds the extension with servers for: ${included}")
