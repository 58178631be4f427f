#!/usr/bin/env bash
# The window's audio output exists only while there is something to hear. With No Music chosen
# no audio thread runs at the menus (the one opened at the start to find the device has closed);
# saving a review sounds the speaker's two tones, which opens the output (SDL's disk driver: its
# file gets the square wave), and a moment after them the output is closed again (no audio
# thread, the file no longer grows). Run under with_xvfb.sh.
#
#   audio_output_window_test.sh DISKMAG
set -u
diskmag=$(realpath "$1")
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }
command -v python3 >/dev/null || { echo "FAIL: python3 is not installed"; exit 1; }
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

raw="$work/out.raw"
(cd "$work" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" "$diskmag" >"$work/out.txt" 2>"$work/err.txt") &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name "VOK 93-10" | head -1) || fail "no window appeared"

# How many of the process's threads are SDL's audio threads.
audio_threads() { cat /proc/"$app_pid"/task/*/comm 2>/dev/null | grep -c '^SDLAudio'; }
# Waits up to $2 tenths of a second for audio_threads to be $1 (0, or 1 for "some").
await_threads() {
    local want=$1 n
    for _ in $(seq "$2"); do
        n=$(audio_threads)
        { [ "$want" -eq 0 ] && [ "$n" -eq 0 ]; } || { [ "$want" -ne 0 ] && [ "$n" -gt 0 ]; } && return 0
        sleep 0.1
    done
    return 1
}
key() { xdotool key --window "$wid" "$@"; sleep "${pause:-0.6}"; }

sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "diskmag ended: $(cat "$work/err.txt")"
[ -s "$work/err.txt" ] && fail "unexpected messages: $(cat "$work/err.txt")"
await_threads 0 1 || fail "an audio thread runs at the music choice with nothing to hear"
key Up Return        # "No Music"
pause=2.5 key space  # ends the title picture
key Return           # "Reviews"
key Return           # the first group
pause=2 key Return   # its first release
await_threads 0 1 || fail "an audio thread runs at a review with nothing to hear"
before=$(stat -c %s "$raw")

xdotool key --window "$wid" E # saves the review: the speaker's two tones
await_threads 1 20 || fail "no audio output opened for the speaker"
echo "speaker: the output opened"
await_threads 0 40 || fail "the output stayed open after the speaker stopped"
closed=$(stat -c %s "$raw")
sleep 1
still=$(stat -c %s "$raw")
[ "$closed" -eq "$still" ] || fail "the output's file grew after it closed ($closed, then $still bytes)"
ls "$work"/*.REV >/dev/null 2>&1 || fail "no review was saved"
kill -0 "$app_pid" 2>/dev/null || fail "diskmag ended: $(cat "$work/err.txt")"

# The file, opened anew for the tones, holds them: a square wave, loud.
python3 - "$raw" "$before" <<'PY' || fail "the speaker's tones are not in the output"
import array, math, sys
a = array.array("h", open(sys.argv[1], "rb").read())
loud = sum(1 for x in a if abs(x) > 1000)
print("speaker: %d samples written (%s before), %d loud" % (len(a), sys.argv[2], loud))
# At least a twentieth of a second of the tones.
sys.exit(0 if loud >= 44100 // 20 else 1)
PY
echo "PASS"
