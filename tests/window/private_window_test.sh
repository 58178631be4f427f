#!/usr/bin/env bash
# The packaged magazine, unpacked (dpkg-deb -x) and started as its desktop entry starts it, under
# Xvfb with a scratch home:
# it runs in a private directory of its own, the review saved with E and the F12 pictures end up
# in the documents folder, nothing else of its own is left in the home or the runtime directory,
# and with no terminal the window shows the final text screen until a key.
set -u
build=$1
closewin=$2
fail() { echo "FAIL: $*"; exit 1; }
for tool in xdotool /usr/bin/import /usr/bin/convert cpack dpkg-deb; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
root=$work/root
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
dpkg-deb -x "$(ls "$work"/package/diskmag_*.deb | head -1)" "$root" || fail "cannot unpack the package"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/diskmag.desktop")
[ "${exec_line%% *}" = "diskmag" ] || fail "the desktop entry runs '$exec_line'"
command_line="$root/usr/games/$exec_line"
# Starts the unpacked magazine as its desktop entry does, with the scratch home, standard output
# and error in $work/outN.txt and errN.txt, and waits for its window: start_private N WHAT.
start_private() {
    (cd "$work/home" && exec env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME= \
        XDG_DOCUMENTS_DIR= $command_line >"$work/out$1.txt" 2>"$work/err$1.txt" </dev/null) &
    app_pid=$!
    sleep 1
    wid=$(timeout 20 xdotool search --sync --name "VOK 93-10" | head -1) || fail "${2:+$2: }no window appeared"
    sleep 3
}
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
start_private "" ""
key() { xdotool key --window "$wid" "$@"; sleep "${pause:-0.6}"; }
ls "$work/runtime" | grep -q '^diskmag-' || fail "no private run directory in XDG_RUNTIME_DIR"
key Up Return                 # "No Music"
pause=2.5 key space           # ends the title picture
key Return                    # "Reviews"
key Return                    # the first group
pause=2 key Return            # its first release
pause=1.5 key E               # save the review
pause=1.5 key F12             # the two pictures of the screen
key Escape Escape Escape
pause=2 key Escape            # quit: the final text screen
kill -0 "$app_pid" 2>/dev/null || fail "the window closed without waiting: $(cat "$work/err.txt")"
/usr/bin/import -window "$wid" "$work/final.png" || fail "no capture of the final screen"
# The text screen: black, with the grey closing lines at the top.
mean=$(/usr/bin/convert "$work/final.png" -colorspace gray -format '%[fx:mean]' info:)
top=$(/usr/bin/convert "$work/final.png" -crop 960x120+0+0 -colorspace gray -format '%[fx:maxima]' info:)
awk -v m="$mean" -v t="$top" 'BEGIN { exit !(m < 0.1 && t > 0.5) }' || fail "not the text screen (mean $mean, top $top)"
echo "final text screen held in the window (mean grey $mean)"
pause=0.2 key space
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "a key did not end it"
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "exit code $code: $(cat "$work/err.txt")"
# What is left: the saved files in the documents folder, and nothing else of the magazine's.
left=$(cd "$work/home" && find . -type f | grep -v '^./.config/pulse/' | sort)
echo "left in the home: $(echo $left)"
echo "$left" | grep -q '^./Documents/diskmag/.*\.REV$' || fail "no saved review in Documents/diskmag"
echo "$left" | grep -q '^./Documents/diskmag/diskmag-0001.png$' || fail "no F12 picture in Documents/diskmag"
echo "$left" | grep -q '^./Documents/diskmag/diskmag-0001-4x3.png$' || fail "no 4:3 F12 picture in Documents/diskmag"
[ "$(echo "$left" | grep -v '^./Documents/diskmag/' | grep -c .)" -eq 0 ] || fail "other files in the home: $left"
[ -z "$(ls "$work/runtime")" ] || fail "left in the runtime directory: $(ls "$work/runtime")"
echo "quit: saved files moved, private directory removed"

# 2. A break in the main menu: the error report stays on the screen until the close button, and
# the private directory goes with the issue files the report leaves in it.
start_private "2" "break"
key Up Return
pause=2.5 key space
pause=2 key ctrl+Pause
kill -0 "$app_pid" 2>/dev/null || fail "break: the window closed without waiting: $(cat "$work/err2.txt")"
"$closewin" "$wid" || fail "break: the close helper could not ask the window to close"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "break: the close button did not end the held screen"
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "break: exit code $code: $(cat "$work/err2.txt")"
[ -z "$(ls "$work/runtime")" ] || fail "break: left in the runtime directory: $(ls -R "$work/runtime")"
echo "break: the report held until the close button, private directory removed"

# 3. A documents folder that cannot be made (a file where it would go; as root, permissions would
# not stop it): the saved review is not lost. The private directory stays, the final screen and
# standard error name it, and SIGTERM ends the held screen at once.
mv "$work/home/Documents" "$work/documents-before"
echo "not a folder" >"$work/home/Documents"
start_private "3" "blocked"
key Up Return
pause=2.5 key space
key Return
key Return
pause=2 key Return
pause=1.5 key E
key Escape Escape Escape
pause=2 key Escape
kill -0 "$app_pid" 2>/dev/null || fail "blocked: the window closed without waiting: $(cat "$work/err3.txt")"
run_dir=$(ls -d "$work"/runtime/diskmag-* 2>/dev/null | head -1)
[ -n "$run_dir" ] || fail "blocked: the private directory was removed with the saved review in it"
ls "$run_dir"/*.REV >/dev/null 2>&1 || fail "blocked: no saved review kept in $run_dir: $(ls "$run_dir")"
grep -q "could not be moved to $work/home/Documents/diskmag; they are kept in $run_dir" "$work/err3.txt" ||
    fail "blocked: standard error does not name the kept directory: $(cat "$work/err3.txt")"
t0=$(date +%s%N)
kill -TERM "$app_pid"
for _ in $(seq 20); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
t1=$(date +%s%N)
kill -0 "$app_pid" 2>/dev/null && fail "blocked: SIGTERM did not end the held screen within a second"
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "blocked: exit code $code: $(cat "$work/err3.txt")"
# The final screen is 80 columns wide: a longer line (a deep TMPDIR) goes on in the next one.
unwrapped=$(awk '{ line = line $0 } length($0) < 80 { print line; line = "" } END { if (line != "") print line }' "$work/out3.txt")
grep -q "^Saved files kept in: $run_dir" <<<"$unwrapped" || fail "blocked: the final screen does not name it: $(cat "$work/out3.txt")"
echo "blocked documents folder: $(basename "$(ls "$run_dir"/*.REV)") kept in the private directory, named; SIGTERM ended the hold after $(( (t1 - t0) / 1000000 )) ms"

# 4. A private run killed after saving a review (as a crash or a power cut ends it): the next
# start moves its saved review (and the one the blocked run kept) to the documents folder, says
# so in one line, and removes the directories; its own run then ends as usual.
rm "$work/home/Documents"
mv "$work/documents-before" "$work/home/Documents"
rm -f "$work"/home/Documents/diskmag/*.REV
start_private "4" "killed"
# The first run's start already took the blocked run's directory: its review is out.
[ -z "$(ls -d "$run_dir" 2>/dev/null)" ] || fail "killed: the kept directory was not recovered"
key Up Return
pause=2.5 key space
key Return
key Return
pause=2 key Return
pause=1.5 key Down E
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
killed_dir=$(ls -d "$work"/runtime/diskmag-* 2>/dev/null | head -1)
[ -n "$killed_dir" ] && ls "$killed_dir"/*.REV >/dev/null 2>&1 || fail "killed: no saved review in the killed run's directory"
start_private "5" "after the kill"
[ -e "$killed_dir" ] && fail "after the kill: the killed run's directory is still there"
pause=2 key Escape
pause=0.2 key space
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "after the kill: exit code $code: $(cat "$work/err5.txt")"
grep -q "^diskmag: cleared 1 private run directory left by a magazine that did not end; 1 saved file moved to $work/home/Documents/diskmag$" \
    "$work/err4.txt" || fail "the blocked run's recovery: $(cat "$work/err4.txt")"
grep -q "^diskmag: cleared 1 private run directory left by a magazine that did not end; 1 saved file moved to" \
    "$work/err5.txt" || fail "after the kill: $(cat "$work/err5.txt")"
[ "$(ls "$work"/home/Documents/diskmag/*.REV | wc -l)" -eq 2 ] || fail "after the kill: $(ls "$work/home/Documents/diskmag")"
[ -z "$(ls "$work/runtime")" ] || fail "after the kill: left in the runtime directory: $(ls "$work/runtime")"
echo "killed run: $(cat "$work/err5.txt"); documents: $(ls "$work/home/Documents/diskmag" | tr '\n' ' ')"
echo "PASS"
