#!/usr/bin/env bash
# idle_bench: the processor time and wake-ups of the magazine's window at a menu that waits for
# a key (No Music chosen, the main menu), against a minimal SDL program blocked in
# SDL_WaitEvent, both under one Xvfb (run this under with_xvfb.sh) and measured over the same
# seconds from /proc. Reports; asserts nothing about the figures.
#
#   idle_bench.sh DISKMAG IDLE_ANCHOR [SECONDS]
set -u
diskmag=$1
anchor=$2
seconds=${3:-20}
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }
work=$(mktemp -d)
app_pid=""
anchor_pid=""
cleanup() {
    # Both end before the display goes away.
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid"
    [ -n "$anchor_pid" ] && kill "$anchor_pid" 2>/dev/null && wait "$anchor_pid"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

diskmag=$(realpath "$diskmag")
"$anchor" &
anchor_pid=$!
(cd "$work" && exec "$diskmag" >"$work/out.txt" 2>"$work/err.txt") &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --name "VOK 93-10" | head -1) || fail "no window appeared"
sleep 3
xdotool key --window "$wid" Up Return   # "No Music": the title picture
sleep 1.5
xdotool key --window "$wid" Return      # ends it: the main menu
sleep 2
kill -0 "$app_pid" 2>/dev/null || fail "diskmag ended: $(cat "$work/err.txt")"
kill -0 "$anchor_pid" 2>/dev/null || fail "the anchor program ended"

# Processor ticks of the whole process; voluntary context switches of its main thread (each one
# a sleep the thread woke from).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The same in nanoseconds, over all of its threads: a tick is 0.05% of a core over 20 s.
run_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%.0f\n", n}'; }
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }
# The same over all of its threads (the audio output's included).
all_wakes() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
n0=$(run_ns "$app_pid") m0=$(run_ns "$anchor_pid")
a0=$(ticks "$app_pid") w0=$(wakes "$app_pid") x0=$(all_wakes "$app_pid") b0=$(ticks "$anchor_pid") v0=$(wakes "$anchor_pid")
t0=$(date +%s%N)
sleep "$seconds"
a1=$(ticks "$app_pid") w1=$(wakes "$app_pid") x1=$(all_wakes "$app_pid") b1=$(ticks "$anchor_pid") v1=$(wakes "$anchor_pid")
t1=$(date +%s%N)
n1=$(run_ns "$app_pid") m1=$(run_ns "$anchor_pid")
hz=$(getconf CLK_TCK)
awk -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v w=$((w1 - w0)) -v v=$((v1 - v0)) -v x=$((x1 - x0)) -v ns=$((t1 - t0)) -v hz="$hz" \
    -v an=$((n1 - n0)) -v bn=$((m1 - m0)) 'BEGIN {
    s = ns / 1e9
    printf "over %.1f s at the waiting menu:\n", s
    printf "  diskmag  %.3f%% of a core (%.4f%% run time), %.1f wake-ups a second (all threads: %.1f)\n", 100 * a / hz / s, 100 * an / ns, w / s, x / s
    printf "  anchor   %.3f%% of a core (%.4f%% run time), %.1f wake-ups a second\n", 100 * b / hz / s, 100 * bn / ns, v / s
}'
