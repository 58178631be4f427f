#!/usr/bin/env bash
# The headless runner under node takes no data directory from where node is. Installed, node is
# /usr/bin/node beside /usr/share/diskmag, an installed magazine's side files. Here node is a copy
# in PREFIX/bin beside a PREFIX/share/diskmag holding the module and the shot archive, and the
# runner, started where there are no side files, must do exactly what it does when there are
# none anywhere; the native runner in the same PREFIX/bin shows that the script tells the two
# apart (it reads them).
# usage: beside_node_test.sh RUNNER.js NATIVE_RUNNER SIDE_FILES_DIR
set -uo pipefail
twin=$(realpath -m "$1")
native=$(realpath -m "$2")
side=$(realpath -m "$3")
fail() { echo "not ok - node beside side files: $*"; exit 1; }
for f in "$twin" "$native" "$side/VOK93-10.MUS" "$side/VOK93-10.DAT"; do
    [ -f "$f" ] || fail "$f is missing"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
mkdir -p "$prefix/bin"
cp "$(command -v node)" "$prefix/bin/node" || fail "cannot copy node"
cp "$native" "$prefix/bin/diskmag-headless" || fail "cannot copy the native runner"

# The Sound Blaster, which opens the module ("Not a mod" on the console without one), the title,
# then the first group's release menu, which marks the releases with screen shots when the
# archive is there.
script='key Enter
key Space
mouse 0 0
wait 20
key Enter
key Enter
dump DIR/group
key Esc
key Esc
key Esc'

# run NAME PROGRAM... : the script in a fresh empty directory; what it left goes to $tmp/NAME.
run() {
    local dir="$tmp/$1"
    shift
    mkdir -p "$dir/run"
    printf '%s\n' "${script//DIR/$dir}" >"$dir/script.txt"
    (cd "$dir/run" && "$@" --console "$dir/console.txt" "$dir/script.txt" >"$dir/stdout.txt" 2>"$dir/stderr.txt")
    echo $? >"$dir/status"
    ls -A "$dir/run" >"$dir/left.txt"
}
# same A B : true when the two runs left the same status, output, transcript, dump and files.
same() {
    local f
    for f in status stdout.txt stderr.txt console.txt group.pgm group.pal left.txt; do
        [ -f "$tmp/$1/$f" ] && cmp -s "$tmp/$1/$f" "$tmp/$2/$f" || return 1
    done
}

run none "$prefix/bin/node" --no-experimental-fetch "$twin"
[ "$(cat "$tmp/none/status")" = 0 ] || fail "the runner without side files exits $(cat "$tmp/none/status"): $(cat "$tmp/none/stderr.txt")"
mkdir -p "$prefix/share/diskmag"
cp "$side/VOK93-10.MUS" "$side/VOK93-10.DAT" "$prefix/share/diskmag/"
run native "$prefix/bin/diskmag-headless"
! same none native || fail "the native runner beside them left what a run without side files leaves: the script does not tell them apart"
run beside "$prefix/bin/node" --no-experimental-fetch "$twin"
same none beside || fail "the runner read them: its console transcript $(cmp -s "$tmp/none/console.txt" "$tmp/beside/console.txt" && echo is || echo is not) the same, its menu dump $(cmp -s "$tmp/none/group.pgm" "$tmp/beside/group.pgm" && echo is || echo is not) the same"
echo "ok - node beside side files: the runner leaves them alone, as the native runner there does not"
