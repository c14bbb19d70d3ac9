#!/usr/bin/env bash
# Writes src/language/builtin_table.cpp, the table of PureBasic's built-in
# functions, constants and structures, from the reference folder (by
# default ../shared/purebasic-reference beside the repository). Run by hand
# when the reference changes, then review the diff and commit it; the unit
# test BuiltinTable.MatchesTheReference fails while the two differ.
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:-../shared/purebasic-reference}
cmake --preset debug >/dev/null
cmake --build --preset debug --target builtin_table_writer
build/debug/tests/builtin_table_writer "$reference" src/language/builtin_table.cpp
