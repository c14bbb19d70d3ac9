#!/usr/bin/env bash
# Builds and tests everything: the Linux debug build (AddressSanitizer and
# UndefinedBehaviorSanitizer) with its unit and golden tests, then the
# fuzz targets over their seed corpora, then the Windows build with the same
# tests and the end-to-end scenarios under Wine.
# Fails on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=${QBLX_JOBS:-$(nproc)}

echo "== Linux debug build"
cmake --preset debug
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

echo "== Fuzz targets: build, replay each seed corpus"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz

echo "== Windows build, tests under Wine"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
# ctest's summary stays the last line of the run.
ctest --preset windows
