#!/usr/bin/env bash
# Builds the release programs and writes the two packages:
#   build/package/Quorbelix-<version>-win64.zip          (the Windows programs)
#   build/package/quorbelix-<version>-linux-x86_64.tar.gz (the Linux commands)
# each with the user guide, the README and the licence (also as HTML), the
# examples, and a .sha256 file beside it. The contents are the install()
# rules of cmake/packaging.cmake; CPack makes the archives. The Linux archive
# is unpacked and checked at the end: its documents, and no command needing a
# newer glibc than the README states.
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
ls -l "$out"/*.zip "$out"/*.tar.gz
