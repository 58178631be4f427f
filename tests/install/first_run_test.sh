#!/usr/bin/env bash
# The README's first command builds the magazine's target alone: in a fresh build tree, that
# target must bring every side file the magazine reads into the run directory, the same bytes
# as the full build's.
# usage: first_run_test.sh SOURCE_DIR MODULE ARCHIVE (the full build's side files)
set -u
source_dir=$1
module=$2
archive=$3
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/log" 2>&1 ||
    fail "configure: $(tail -n 20 "$work/log")"
cmake --build "$work/build" --target diskmag -j "${DM_JOBS:-2}" >>"$work/log" 2>&1 ||
    fail "build: $(tail -n 20 "$work/log")"
for pair in "VOK93-10.MUS $module" "VOK93-10.DAT $archive"; do
    read -r name full <<<"$pair"
    [ -s "$work/build/run/$name" ] || fail "building diskmag alone left no $name in run/: $(ls "$work/build/run")"
    cmp -s "$work/build/run/$name" "$full" || fail "$name differs from the full build's"
    echo "diskmag alone: run/$name ($(stat -c %s "$work/build/run/$name") bytes, as the full build's)"
done
echo "PASS"
