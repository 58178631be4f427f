#!/usr/bin/env bash
# The X server goes away under a magazine waiting at its first menu (a closed session, a killed
# Xvfb): Xlib ends the process, which must end as an exit, not an abort (the window's wake-up
# thread stopped on the way out).
set -u
diskmag=$1
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed"; exit 1; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }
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
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy
cd "$work" || exit 1
"$diskmag" >"$work/out.txt" 2>"$work/err.txt" &
app_pid=$!
timeout 20 xdotool search --sync --name "VOK 93-10" >/dev/null || fail "no window appeared"
sleep 1
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the magazine runs on without its X server"
wait "$app_pid"
code=$?
app_pid=""
((code < 128)) || fail "the magazine ended by signal $((code - 128)): $(cat "$work/err.txt")"
grep -q "terminate called" "$work/err.txt" && fail "the magazine aborted: $(cat "$work/err.txt")"
echo "the X server gone: the magazine exited with code $code"
