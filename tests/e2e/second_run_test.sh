#!/bin/bash
# diskmag started in a directory where another diskmag runs (the lock held here by flock(1)): one
# line on standard error, exit 1, nothing written. It ends before the window would open, so the
# test needs no display (and takes every display away to show that).
app=$1
command -v flock >/dev/null || { echo "FAIL: flock (util-linux) is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cd "$work/run" || exit 1
# -E: flock's own failure to lock is told apart from the program's exit code.
env -u DISPLAY -u WAYLAND_DISPLAY flock -n -E 200 . "$app" >"$work/out" 2>"$work/err"
status=$?
fail() { echo "FAIL: $*"; exit 1; }
[ "$status" = 1 ] || fail "exit status $status, expected 1 ($(cat "$work/err"))"
[ "$(cat "$work/err")" = "diskmag: another diskmag is running in this directory" ] ||
    fail "standard error: $(cat "$work/err")"
[ -s "$work/out" ] && fail "standard output: $(cat "$work/out")"
[ -z "$(ls -A "$work/run")" ] || fail "files written: $(ls -A "$work/run")"
echo "PASS"
