#!/usr/bin/env bash
# Starts diskmag in a real window under its own Xvfb, waits for the music menu, checks it on a
# screenshot, measures the idle processor use, takes a screen shot with F12 (the files and the
# title that names them), then ends it once with Esc and once with the window's close button:
# both must exit 0 and leave the closing lines on standard output. Also Ctrl+Break (its report
# held in the window, as there is no terminal), --integer-scale in a 1280x960 window, the
# minimum size, full screen without a window manager, E naming the saved review in the title,
# and a start in a directory the magazine cannot write.
set -u
diskmag=$1
closewin=${2:-}
# The test command installs every one of these: a missing one is a failure, not a reason to skip.
for tool in Xvfb xdotool xprop /usr/bin/import /usr/bin/convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[ -n "$closewin" ] && [ -x "$closewin" ] || { echo "FAIL: no close helper (closewin: libX11 not found?)"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy

# Pixel (x, y) of a capture as "R G B" (0..255).
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }

start_app() {
    mkdir -p "$work/run$1" && cd "$work/run$1" || exit 1
    "$diskmag" "${@:2}" >"$work/out$1.txt" 2>"$work/err$1.txt" &
    app_pid=$!
    wid=$(timeout 20 xdotool search --sync --name "VOK 93-10") || fail "no window appeared"
    wid=$(echo "$wid" | head -1)
}

# The music menu is up when the window shows the menu panel's grey face in the middle and
# the dark red bands at the bottom. The picture is at X Y, W x H in the window (by default the
# whole 960x720 window): layout pixel (x, y) is at (X + x * W / 360, Y + y * H / 480).
wait_for_menu() {
    local x0=${1:-0} y0=${2:-0} w=${3:-960} h=${4:-720}
    local t0=$SECONDS
    while ((SECONDS - t0 < 30)); do
        /usr/bin/import -window "$wid" "$work/shot.png" 2>/dev/null || { sleep 0.3; continue; }
        # panel face at layout (290, 250), band at layout (7, 475)
        read -r r g b <<<"$(pixel "$work/shot.png" $((x0 + 290 * w / 360)) $((y0 + 250 * h / 480)))"
        read -r br bg bb <<<"$(pixel "$work/shot.png" $((x0 + 7 * w / 360)) $((y0 + 475 * h / 480)))"
        if ((r > 180 && r < 210 && g > 180 && g < 210 && b > 180 && b < 210 && br > 200 && bg < 30)); then
            return 0
        fi
        sleep 0.3
    done
    fail "the music menu did not appear (last capture: panel $r $g $b, band $br $bg $bb)"
}

wait_exit() {
    local code
    for _ in $(seq 150); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "diskmag did not end"
    wait "$app_pid"
    code=$?
    app_pid=""
    [ "$code" -eq 0 ] || fail "exit code $code, stderr: $(cat "$work/err$1.txt")"
    grep -q "93-10" "$work/out$1.txt" || fail "no closing lines on standard output: $(cat "$work/out$1.txt")"
    [ -e REZUDURU.IDX ] && fail "REZUDURU.IDX left behind"
    return 0
}

# 0. Without a display: one line on standard error and a non-zero exit.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$diskmag" >"$work/nodisplay.out" 2>"$work/nodisplay.err")
code=$?
[ "$code" -ne 0 ] || fail "no display, yet exit code 0"
[ "$(wc -l <"$work/nodisplay.err")" -eq 1 ] || fail "no display: expected one line, got: $(cat "$work/nodisplay.err")"
echo "no display: exit $code, $(cat "$work/nodisplay.err")"
# --help and --version answer without a display; a bad option is exit 2.
"$diskmag" --help >"$work/help.txt" 2>&1 || fail "--help: exit $?"
for line in "--private" "--version" "Alt+Enter" "Ctrl+Break, Ctrl+C"; do
    grep -qF -- "$line" "$work/help.txt" || fail "--help does not mention $line: $(cat "$work/help.txt")"
done
version=$("$diskmag" --version) || fail "--version: exit $?"
[[ "$version" =~ ^diskmag\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
"$diskmag" --no-such-option >/dev/null 2>&1
code=$?
[ "$code" -eq 2 ] || fail "a bad option: exit $code"
echo "--help ($(wc -l <"$work/help.txt") lines), --version ($version), a bad option exit 2"

# 1. Esc at the music menu.
start_app 1
wait_for_menu
# The window carries the magazine's icon.
icon=$(xprop -id "$wid" _NET_WM_ICON | head -1)
[[ "$icon" == *"Icon (64 x 64)"* ]] || fail "no window icon: $icon"
cp "$work/shot.png" "${WINDOW_TEST_SHOT:-/dev/null}" 2>/dev/null
ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 3
after=$(ticks)
cpu=$(( (after - before) * 100 * 100 / (3 * hz) ))   # hundredths of a percent
echo "idle processor use in the menu: $((cpu / 100)).$((cpu % 100 / 10))% of one core"
((cpu < 1000)) || fail "the waiting menu keeps a core busy ($((cpu / 100))%)"
# F12: the native shot with its pixel shape (pHYs 9:16: pixels 16:9 wide) and the 4:3 one,
# both named in the title for two seconds.
title="VOK 93-10 - diskmag"
saved="Saved diskmag-0001.png and diskmag-0001-4x3.png - $title"
xdotool key --window "$wid" F12
for _ in $(seq 20); do [ "$(xdotool getwindowname "$wid")" = "$saved" ] && break; sleep 0.1; done
[ "$(xdotool getwindowname "$wid")" = "$saved" ] || fail "F12: title \"$(xdotool getwindowname "$wid")\""
shot_info=$(/usr/bin/identify -format '%w %h %x %y' diskmag-0001.png 2>&1)
[ "$shot_info" = "360 480 9 16" ] || fail "F12: native shot: $shot_info (expected 360x480, pHYs 9 16)"
shot_info=$(/usr/bin/identify -format '%w %h' diskmag-0001-4x3.png 2>&1)
[ "$shot_info" = "1440 1080" ] || fail "F12: 4:3 shot: $shot_info"
# The 4:3 shot shows what the window shows: the panel face and the band.
read -r r g b <<<"$(pixel diskmag-0001-4x3.png 1160 562)"
read -r br bg bb <<<"$(pixel diskmag-0001-4x3.png 28 1068)"
((r > 180 && r < 210 && g > 180 && g < 210 && br > 200 && bg < 30)) ||
    fail "F12: 4:3 shot is not the menu (panel $r $g $b, band $br $bg $bb)"
sleep 1
[ "$(xdotool getwindowname "$wid")" = "$saved" ] || fail "F12: the title went back before two seconds"
sleep 1.5
[ "$(xdotool getwindowname "$wid")" = "$title" ] || fail "F12: title not restored: \"$(xdotool getwindowname "$wid")\""
echo "F12: diskmag-0001.png (360x480, pHYs 9:16) and diskmag-0001-4x3.png (1440x1080), title restored"
t0=$(date +%s%N)
xdotool key --window "$wid" Escape
wait_exit 1
t1=$(date +%s%N)
# The shutdown's fade is 64 refreshes of the 60 Hz layout: about 1.07 s of the figure below.
echo "Esc: exit 0 after $(( (t1 - t0) / 1000000 )) ms, closing lines: $(head -1 "$work/out1.txt")"

# 2. The window's close button in the main menu.
start_app 2
wait_for_menu
xdotool key --window "$wid" Up Return   # "No Music": the title picture
sleep 1
xdotool key --window "$wid" Return      # ends it: the main menu
sleep 2
"$closewin" "$wid" || fail "the close helper could not ask the window to close"
wait_exit 2
echo "close button: exit 0"
# The final text screen held in the window: black, with grey lines at the top.
held_text_screen() {
    kill -0 "$app_pid" 2>/dev/null || fail "$1: the window closed without waiting: $(cat "$work/err$2.txt")"
    /usr/bin/import -window "$wid" "$work/final.png" || fail "$1: no capture of the final screen"
    local mean top
    mean=$(/usr/bin/convert "$work/final.png" -colorspace gray -format '%[fx:mean]' info:)
    top=$(/usr/bin/convert "$work/final.png" -crop 960x120+0+0 -colorspace gray -format '%[fx:maxima]' info:)
    awk -v m="$mean" -v t="$top" 'BEGIN { exit !(m < 0.1 && t > 0.5) }' || fail "$1: not the text screen (mean $mean, top $top)"
}
# Ends within a second of the signal, with exit 0.
ends_on_signal() {
    local t0 t1 code
    t0=$(date +%s%N)
    kill "-$1" "$app_pid"
    for _ in $(seq 20); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
    t1=$(date +%s%N)
    kill -0 "$app_pid" 2>/dev/null && fail "SIG$1 did not end the held screen within a second"
    wait "$app_pid"
    code=$?
    app_pid=""
    [ "$code" -eq 0 ] || fail "SIG$1: exit code $code"
    echo "SIG$1 ended the held screen after $(( (t1 - t0) / 1000000 )) ms"
}

# 3. Ctrl+Break in a menu: the error report with code 255, held in the window (no terminal) until
# a key, exit 0, the issue files left behind. The console's "^C" is not copied to standard error
# (a terminal has echoed the reader's own).
start_app 3
wait_for_menu
xdotool key --window "$wid" ctrl+Pause
sleep 1.5
held_text_screen "break" 3
xdotool key --window "$wid" space
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "break: a key did not end the held report"
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "break: exit code $code"
grep -q "Runtime Error : 255 \[Unknown Error code\] at 0:0" "$work/out3.txt" || fail "break: no report: $(cat "$work/out3.txt")"
grep -q '\^C' "$work/err3.txt" && fail "break: ^C copied to standard error: $(cat "$work/err3.txt")"
echo "Ctrl+Break: the error report held until a key, exit 0"

# 4. --integer-scale in a 1280x960 window: 720x480 (twice across, once down: 1.5, within 15%
# of 4:3) in the middle, black around it; 1080x960 would be 16% too narrow.
start_app 4 --integer-scale
xdotool windowsize "$wid" 1280 960
wait_for_menu 280 240 720 480
for p in "279 600" "1000 239" "640 720" "1001 400"; do
    read -r r g b <<<"$(pixel "$work/shot.png" $p)"
    ((r + g + b == 0)) || fail "integer scale: ($p) outside the picture is $r $g $b, not black"
done
echo "integer scale at 1280x960: 720x480 at (280, 240)"
kill -TERM "$app_pid"
wait_exit 4

# 5. The window's habits: never below 640x480; full screen with no window manager covers the
# display (1600x1200 in the middle of 1920x1200) and back, the picture placed from the window's
# real size both ways; the drawn pointer under the host pointer at once after Alt+Enter.
start_app 5
wait_for_menu
xdotool windowsize "$wid" 100 100
sleep 0.5
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "640x480" ] || fail "minimum size: a 100x100 request gave $geometry"
wait_for_menu 0 0 640 480
xdotool windowsize "$wid" 960 720
sleep 0.5
wait_for_menu
# The host pointer over the menu panel in full screen; in the window it is over another place.
xdotool mousemove 1049 675
sleep 0.3
xdotool key --window "$wid" alt+Return
sleep 1
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1920x1200" ] || fail "full screen without a window manager: $geometry"
wait_for_menu 160 0 1600 1200
cp "$work/shot.png" "$work/full-before.png"
# Away and back: now the pointer has surely followed; the first picture must be the same.
xdotool mousemove 100 100
sleep 0.3
xdotool mousemove 1049 675
sleep 0.5
/usr/bin/import -window "$wid" "$work/full-after.png"
differ=$(/usr/bin/compare -metric AE "$work/full-before.png" "$work/full-after.png" null: 2>&1)
[ "$differ" = "0" ] || fail "full screen: the pointer moved only with the host pointer ($differ pixels differ)"
xdotool key --window "$wid" alt+Return
sleep 1
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "960x720" ] || fail "back from full screen: $geometry"
wait_for_menu
echo "minimum 640x480; full screen 1600x1200 and back uncropped, the pointer under the host pointer"
# E names the saved review in the title for two seconds.
xdotool key --window "$wid" Up Return   # "No Music"
sleep 1
xdotool key --window "$wid" Return      # ends the title picture
sleep 2
xdotool key --window "$wid" Return      # "Reviews"
sleep 0.6
xdotool key --window "$wid" Return      # the first group
sleep 0.6
xdotool key --window "$wid" Return      # its first release
sleep 2
xdotool key --window "$wid" E
name=""
for _ in $(seq 20); do
    name=$(xdotool getwindowname "$wid" | sed -n "s/^Saved \(.*\.REV\) - $title\$/\1/p")
    [ -n "$name" ] && break
    sleep 0.1
done
[ -n "$name" ] || fail "E: title \"$(xdotool getwindowname "$wid")\""
[ -s "$work/run5/$name" ] || fail "E: the title names $name, which is not in the run directory: $(ls "$work/run5")"
sleep 2.5
[ "$(xdotool getwindowname "$wid")" = "$title" ] || fail "E: title not restored: \"$(xdotool getwindowname "$wid")\""
echo "E: the title named $name for two seconds"
kill -TERM "$app_pid"
wait_exit 5

# 6. A start where the issue files cannot be written: the report stays in the window (no
# terminal) and standard error names the directory and the private mode; SIGTERM ends it. Root
# writes anywhere, so as root the magazine runs as nobody, from a copy it can read.
ro=$(mktemp -d)
trap 'cleanup; chmod -R u+w "$ro"; rm -rf "$ro"' EXIT
chmod 755 "$ro"
cp "$diskmag" "$ro/diskmag"
mkdir "$ro/locked"
as=()
if [ "$(id -u)" -eq 0 ]; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod 555 "$ro/locked"
fi
(cd "$ro/locked" && exec "${as[@]}" env HOME="$ro" "$ro/diskmag" >"$work/out6.txt" 2>"$work/err6.txt" </dev/null) &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name "VOK 93-10" | head -1) || fail "unwritable: no window appeared"
sleep 6
held_text_screen "unwritable" 6
grep -q "cannot write the issue files in $ro/locked; diskmag --private runs in a directory of its own" "$work/err6.txt" ||
    fail "unwritable: standard error says: $(cat "$work/err6.txt")"
[ "$(wc -l <"$work/err6.txt")" -eq 1 ] || fail "unwritable: more than one line: $(cat "$work/err6.txt")"
ends_on_signal TERM
grep -q "Runtime Error : 5 \[File access denied\]" "$work/out6.txt" || fail "unwritable: no report: $(cat "$work/out6.txt")"
echo "unwritable directory: report held, $(cat "$work/err6.txt")"
echo "PASS"
