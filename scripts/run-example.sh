#!/usr/bin/env bash
# Builds the release preset and translates an example by hand:
#   scripts/run-example.sh [examples/Zoo.pb]
# The translation is written beside the source as <name>_QBLX.<extension>,
# and each include file's translation beside it as <name>_QBLX_INCLUDE.<extension>.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quorbelix -j "${QBLX_JOBS:-$(nproc)}"

source=${1:-examples/Zoo.pb}
name=$(basename "$source")
case "$name" in
  *.*) translation="$(dirname "$source")/${name%.*}_QBLX.${name##*.}" ;;
  *) translation="$source""_QBLX." ;;
esac

echo "== quorbelix $source"
build/release/src/preprocessor/quorbelix "$source"
echo "== $translation"
tr -d '\r' < "$translation"
for copy in $(find "$(dirname "$source")" -name '*_QBLX_INCLUDE.*' -newer "$source" 2>/dev/null); do
  echo "== $copy"
  tr -d '\r' < "$copy"
done
