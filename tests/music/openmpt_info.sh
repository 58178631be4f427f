#!/usr/bin/env bash
# openmpt123, a player independent of the one the magazine uses, reads the music module as a
# four-channel ProTracker module with 31 samples that plays for at least three minutes before it comes round.
# usage: openmpt_info.sh MODULE
set -u
module=$1
command -v openmpt123 >/dev/null || { echo "FAIL: openmpt123 is not installed"; exit 1; }
out=$(openmpt123 --info "$module" 2>&1)
status=$?
echo "$out"
((status == 0)) || { echo "FAIL: openmpt123 --info exits with $status"; exit 1; }
# Fields print as "Channels...: 4": the name, dots up to a fixed width, a colon.
field() { sed -n "s/^$1\.*: //p" <<<"$out"; }
fail=0
expect() {
    local got
    got=$(field "$1")
    if [ "$got" != "$2" ]; then
        echo "FAIL: $1 is '$got', not '$2'"
        fail=1
    fi
}
expect Channels 4
expect Samples 31
expect Type 'mod (ProTracker MOD (M.K.))'
duration=$(field Duration) # mm:ss.mmm
if [[ $duration =~ ^([0-9]+):([0-9]+)\.([0-9]+)$ ]]; then
    seconds=$((10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]}))
    if ((seconds < 180)); then
        echo "FAIL: it plays $duration, less than three minutes"
        fail=1
    fi
else
    echo "FAIL: no duration in the output"
    fail=1
fi
((fail == 0)) && echo "openmpt123: 4 channels, 31 samples, $duration"
exit $fail
