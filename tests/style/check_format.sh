#!/usr/bin/env bash
# Every C and C++ file of the repository is formatted as .clang-format says.
# usage: check_format.sh SOURCE_DIR
set -u
top=$1
command -v clang-format >/dev/null || { echo "FAIL: clang-format is not installed"; exit 1; }
cd "$top" || exit 1
mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h' 2>/dev/null ||
                     find src tools tests -name '*.c' -o -name '*.cpp' -o -name '*.h')
((${#files[@]})) || { echo "FAIL: no source files found under $top"; exit 1; }
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "FAIL: run clang-format -i on the files above"
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
