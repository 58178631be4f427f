#!/usr/bin/env bash
# clang-tidy's bug-finding and performance checks (.clang-tidy) over the program and the tools,
# with every finding an error; warning flags that only GCC knows are passed over.
# usage: check_tidy.sh SOURCE_DIR BUILD_DIR
set -u
top=$1
build=$2
command -v run-clang-tidy >/dev/null || { echo "FAIL: run-clang-tidy (clang-tidy) is not installed"; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "FAIL: no compile_commands.json in $build"; exit 1; }
source "$top/scripts/packages.sh"
jobs=$(dm_jobs) || exit 1
out=$(run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option "$top/(src|tools)/" 2>&1)
status=$?
if ((status != 0)) || grep -q -E 'warning:|error:' <<<"$out"; then
    grep -E -A3 'warning:|error:' <<<"$out" | head -n 200
    echo "FAIL: clang-tidy found the faults above"
    exit 1
fi
echo "tidy: no findings"
