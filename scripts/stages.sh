# The stages of the test command and their closing summary (sourced by scripts/run-tests and
# tests/web/run). A stage adds one line to the file that DM_STAGES names: PASS, FAIL or SKIP, the
# stage, and in brackets what it counted and how long it took.

# stage_result PASS|FAIL|SKIP NAME DETAIL [START [FAILED]]: START is the stage's start in
# seconds ($SECONDS), when it ran; FAILED names what failed.
stage_result() {
    local detail=$3
    if [ -n "${4:-}" ]; then
        detail+="${detail:+, }$(stage_time $((SECONDS - $4)))"
    fi
    printf '%-4s  %s%s%s\n' "$1" "$2" "${detail:+ ($detail)}" "${5:+: $5}" >>"$DM_STAGES"
}

# The first three of the lines read, joined by commas, with "..." when there are more.
first_three() {
    awk 'NR <= 3 { printf "%s%s", (NR > 1 ? ", " : ""), $0 } NR == 4 { printf ", ..." } END { if (NR) print "" }'
}

# A length of time as "42 s" or "3 min 05 s".
stage_time() {
    if (($1 < 60)); then echo "$1 s"; else printf '%d min %02d s\n' $(($1 / 60)) $(($1 % 60)); fi
}

# How many lines the summary has so far.
stages_count() {
    wc -l <"$DM_STAGES"
}

# True when the summary holds a failed stage; with FROM, one after its first FROM lines.
stages_failed() {
    tail -n +$((${1:-0} + 1)) "$DM_STAGES" | grep -q '^FAIL'
}
