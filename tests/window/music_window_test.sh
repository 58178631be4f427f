#!/usr/bin/env bash
# The music in the real window under Xvfb. Without a sound device the program runs on silently
# and says so in one line, without the audio libraries' own messages; a device choice without
# the module file prints "Not a mod" on standard error, as the graphics screen cannot show it.
# With SDL's disk audio driver the file it writes holds the music, and is silent while the window
# is minimised (under a window manager, openbox), the music back once it is restored.
set -u
diskmag=$1
module=$2
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed"; exit 1; }
[ -f "$module" ] || { echo "FAIL: no module at $module"; exit 1; }
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Runs diskmag in $work/$1 with the rest as environment settings, chooses the first music item
# (the Sound Blaster) once the window is up, plays for a few seconds and quits with Esc twice.
play() {
    local name=$1
    shift
    mkdir -p "$work/$name" && cd "$work/$name" || exit 1
    [ -f "$work/$name.module" ] && cp "$module" VOK93-10.MUS
    env "$@" "$diskmag" >"$work/$name.out" 2>"$work/$name.err" &
    app_pid=$!
    local wid
    wid=$(timeout 20 xdotool search --sync --name "VOK 93-10" | head -1) || fail "$name: no window appeared"
    sleep 2 # the start-up's detection screen and fade
    xdotool key --window "$wid" Return
    sleep 4
    xdotool key --window "$wid" Escape
    sleep 1
    xdotool key --window "$wid" Escape
    for _ in $(seq 150); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app_pid" 2>/dev/null && fail "$name: diskmag did not end"
    wait "$app_pid"
    local code=$?
    app_pid=""
    [ "$code" -eq 0 ] || fail "$name: exit code $code: $(cat "$work/$name.err")"
}

# 1. No sound device (nothing for SDL to open here without a driver named) and no module.
play silent -u SDL_AUDIODRIVER
err=$(cat "$work/silent.err")
[ "$(grep -c . "$work/silent.err")" -eq 2 ] || fail "no device: expected two lines on stderr, got: $err"
grep -q "^diskmag: no sound device" "$work/silent.err" || fail "no device: no line about it: $err"
grep -qx "diskmag: Not a mod" "$work/silent.err" || fail "no module: no 'Not a mod' on stderr: $err"
echo "no sound device, no module: $(tr '\n' '|' <"$work/silent.err")"

# 1b. The same with standard output and error a pipe nobody reads any more: the lines are lost,
# the run is not (exit 0 after Esc, not a death by SIGPIPE at "Not a mod").
mkdir -p "$work/piped" && cd "$work/piped" || exit 1
(env -u SDL_AUDIODRIVER "$diskmag" 2>&1 | true; echo "${PIPESTATUS[0]}" >"$work/piped.status") &
sleep 1
wid=$(timeout 20 xdotool search --sync --name "VOK 93-10" | head -1) || fail "piped: no window appeared"
sleep 2
xdotool key --window "$wid" Return
sleep 2
xdotool key --window "$wid" Escape
sleep 1
xdotool key --window "$wid" Escape
for _ in $(seq 150); do [ -s "$work/piped.status" ] && break; sleep 0.1; done
[ "$(cat "$work/piped.status" 2>/dev/null)" = "0" ] || fail "piped: exit status $(cat "$work/piped.status" 2>/dev/null)"
[ -e "$work/piped/REZUDURU.IDX" ] && fail "piped: the issue files were left"
echo "standard output and error closed: exit 0, issue files erased"

# 2. No sound device, with the module: it runs on silently.
touch "$work/nodevice.module"
play nodevice -u SDL_AUDIODRIVER
[ "$(grep -c . "$work/nodevice.err")" -eq 1 ] || fail "no device, module: $(cat "$work/nodevice.err")"
echo "no sound device, with the module: ran on silently"

# 3. The disk driver: its file holds the music.
touch "$work/disk.module"
play disk SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk.raw"
[ -s "$work/disk.err" ] && fail "disk audio: unexpected messages: $(cat "$work/disk.err")"
python3 - "$work/disk.raw" <<'PY' || fail "disk audio: no music in the file"
import array, math, sys
a = array.array("h", open(sys.argv[1], "rb").read())
# Signed 16-bit mono samples; the music plays for about four seconds of the run.
loud = [math.sqrt(sum(x * x for x in a[i:i + 4410]) / 4410) for i in range(0, len(a) - 4410, 4410)]
heard = sum(1 for v in loud if v > 500)
print("disk audio: %d samples, %d tenths of a second with music, peak %d" % (len(a), heard, max(map(abs, a))))
sys.exit(0 if heard >= 20 else 1)
PY
# 4. Minimised under a window manager: silence, then the music again once restored.
command -v openbox >/dev/null || fail "openbox is not installed"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
trap 'cleanup; kill $wm_pid 2>/dev/null' EXIT
sleep 1
mkdir -p "$work/minimised" && cd "$work/minimised" || exit 1
cp "$module" VOK93-10.MUS
raw="$work/minimised.raw"
env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" "$diskmag" >"$work/minimised.out" 2>"$work/minimised.err" &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name "VOK 93-10" | head -1) || fail "minimised: no window appeared"
sleep 2
xdotool key --window "$wid" Return
sleep 3
size() { stat -c %s "$raw"; }
playing=$(size)
xdotool windowminimize "$wid"
sleep 0.5
hidden=$(size)
sleep 2
hidden_end=$(size)
xdotool windowactivate "$wid" 2>/dev/null || xdotool windowmap "$wid"
sleep 0.5
shown=$(size)
sleep 2
shown_end=$(size)
kill -TERM "$app_pid"
for _ in $(seq 150); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "minimised: exit code $code: $(cat "$work/minimised.err")"
python3 - "$raw" "$playing" "$hidden" "$hidden_end" "$shown" "$shown_end" <<'PY' || fail "minimised: the sound did not follow the window"
import array, math, sys
a = array.array("h", open(sys.argv[1], "rb").read())
playing, hidden, hidden_end, shown, shown_end = (int(v) // 2 for v in sys.argv[2:])
def rms(lo, hi):
    part = a[lo:hi]
    return math.sqrt(sum(x * x for x in part) / max(1, len(part)))
before, during, after = rms(0, playing), rms(hidden, hidden_end), rms(shown, shown_end)
print("minimised: RMS %.0f playing, %.0f minimised, %.0f restored" % (before, during, after))
sys.exit(0 if before > 500 and during == 0 and after > 500 else 1)
PY
echo "PASS"
