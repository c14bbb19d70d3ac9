#!/usr/bin/env bash
# Runs every fuzz target (or those named) for a given number of seconds each.
#   scripts/fuzz.sh [seconds] [target...]      targets: tokenizer line_store translate prefs line_skipping viewer lsp pbrun
# New inputs go to build/fuzz/corpus/<target>; crashes to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tokenizer line_store translate prefs line_skipping viewer lsp pbrun)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
# Absolute folders: the translate target works in a folder of its own.
root=$PWD
mkdir -p build/fuzz/artifacts
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  echo "== fuzz_$t for ${seconds}s"
  "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=1 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/$t-" \
    "$root/build/fuzz/corpus/$t" "$root/fuzz/corpus/$t" 2>&1 | grep -E "stat::|ERROR|SUMMARY|oracle|Done" || true
done
