#!/usr/bin/env bash
# Builds the release programs and writes the three packages:
#   build/package/Quorbelix-<version>-win64.zip          (the Windows programs)
#   build/package/quorbelix-<version>-linux-x86_64.tar.gz (the Linux commands)
#   build/package/quorbelix-<version>.vsix                (the VS Code extension)
# each with a .sha256 file beside it. The archives hold the user guide, the
# README and the licence (also as HTML) and the examples; their contents are
# the install() rules of cmake/packaging.cmake, and CPack makes them. The
# Linux archive is unpacked and checked at the end: its documents, and no
# command needing a newer glibc than the README states. The extension bundles
# the language server and the translator of both builds
# (editors/vscode/tools/pack.js).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=${QBLX_JOBS:-$(nproc)}
out=build/package
mkdir -p "$out"

package() {  # preset
  local preset=$1 build=build/$1
  echo "== $preset: build and package"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target packaged_programs
  (cd "$build" && cpack -B "$PWD/../package" >/dev/null)
}

package windows
package release
rm -rf "$out/_CPack_Packages"

check=build/package-check
rm -rf "$check" && mkdir -p "$check"
for archive in "$out"/quorbelix-*-linux-*.tar.gz; do
  tar -xzf "$archive" -C "$check"
done
for root in "$check"/*/; do
  cmake -DROOT="$root" -P tests/package/check-unpacked-linux.cmake
done
rm -rf "$check"

echo "== VS Code extension"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
vsix="quorbelix-$version.vsix"
editors/vscode/tools/install-modules.sh
node editors/vscode/tools/pack.js --version "$version" --out "$out/$vsix" --require-all \
  --linux-server build/release/src/lsp/quorbelix-lsp \
  --linux-translator build/release/src/preprocessor/quorbelix \
  --windows-server "build/windows/src/lsp/Quorbelix LSP.exe" \
  --windows-translator build/windows/src/preprocessor/Quorbelix.exe
(cd "$out" && sha256sum "$vsix" > "$vsix.sha256")
ls -l "$out"/*.zip "$out"/*.tar.gz "$out"/*.vsix
