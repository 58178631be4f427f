#!/usr/bin/env bash
# `cmake --install` into a scratch root, then the checks of the installed tree. Nothing is
# installed on the machine itself.
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root" "$root.log"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || fail "cmake --install: $(cat "$root.log")"
bash "$here/check_tree.sh" "$root"
