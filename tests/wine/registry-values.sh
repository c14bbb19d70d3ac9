#!/bin/sh
# Writes the registry values that the registry scenarios read, with the
# system's own "reg" tool: registry-values.sh RUN-UNDER-WINE BUILD-DIR
set -eu
run_under_wine=$1
build_dir=$2
key='HKCU\Software\QuorbelixTest'
reg() { "$run_under_wine" --build-dir "$build_dir" reg "$@"; }
reg delete "$key" /f >/dev/null 2>&1 || true
add() { reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null; }
add Text REG_SZ 'C:\Grüße ✓'
add Empty REG_SZ ''
add Zero REG_DWORD 0
add AllBits REG_DWORD 0xffffffff
add Expand REG_EXPAND_SZ '%TEMP%\x'
