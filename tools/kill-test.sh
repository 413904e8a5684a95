#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of a scripted match, again and again, and checks that every
# record it leaves behind reads and replays to a sound state, and that no record was ever set aside.
# Each run continues the match the one before left, so the kills fall on every kind of moment: rolls, walks,
# captures, finishes, the start of a new match.
#
#   tools/kill-test.sh LUDO RECORD_CHECK [KILLS] [WORK_FOLDER]
#
# LUDO is the game, RECORD_CHECK the checker built with the tests (tests/record_check). KILLS (default 200) are
# shared by LANES games killed side by side (default 4), each with its own data folder.
set -u
usage="usage: kill-test.sh LUDO RECORD_CHECK [KILLS] [WORK_FOLDER]"
LUDO=${1:?$usage}
CHECK=${2:?$usage}
KILLS=${3:-200}
WORK=${4:-$(mktemp -d)}
LANES=${LANES:-4}
rm -rf "$WORK/lane-"* "$WORK/records"
mkdir -p "$WORK/records"

# The home view opens with an animation: taps wait until it stands still.
# Turns: roll, then tap pieces of every colour; only a highlighted one answers, and taps during a walk do nothing.
turns() {
    for _ in $(seq 1 60); do
        printf 'tap Dice\nwait 0.8\ntap Yellow0\ntap Blue0\ntap Red0\ntap Green0\ntap Yellow3\ntap Green3\nwait 1.2\n'
    done
}
{ printf 'wait 1\ntap StartBtn\nwait 2\n'; turns; } >"$WORK/start.script"
{ printf 'wait 1\ntap ContinueBtn\nwait 2\n'; turns; } >"$WORK/continue.script"

# How long a run lives before it is killed: timed on the game itself (until its first roll), so the window
# fits a slow sanitizer build as well as a fast one; kills then land from just before the match to a few
# turns into it.
printf 'wait 1\ntap StartBtn\nwait 2\ntap Dice\n' >"$WORK/probe.script"
start=$(date +%s%N)
"$LUDO" --headless --seed 1 --data-dir "$WORK/probe" --script "$WORK/probe.script" >/dev/null 2>&1
probe_ms=$((($(date +%s%N) - start) / 1000000))
rm -rf "$WORK/probe"

lane() {
    local n=$1 kills=$2 data="$WORK/lane-$n/data" i script pid delay_ms
    mkdir -p "$data"
    RANDOM=$((n * 7919 + ${KILL_TEST_SEED:-1}))
    for i in $(seq 1 "$kills"); do
        if [ -f "$data/match.json" ]; then script="$WORK/continue.script"; else script="$WORK/start.script"; fi
        "$LUDO" --headless --seed "$((n * 1000 + i))" --data-dir "$data" --script "$script" >/dev/null \
            2>"$WORK/lane-$n/stderr.txt" &
        pid=$!
        delay_ms=$((probe_ms * 3 / 4 + (RANDOM * 32768 + RANDOM) % (probe_ms * 3 / 2 + 1)))
        sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        if ls "$data"/match.json.corrupt-* >/dev/null 2>&1; then
            echo "lane $n, kill $i: the game set a record aside:" >&2
            cat "$WORK/lane-$n/stderr.txt" >&2
            return 1
        fi
        [ -f "$data/match.json" ] && cp "$data/match.json" "$WORK/records/match-$n-$i.json"
        [ -f "$data/last-match.json" ] && cp "$data/last-match.json" "$WORK/records/last-$n-$i.json"
    done
    return 0
}

pids=()
for n in $(seq 1 "$LANES"); do
    lane "$n" $(((KILLS + LANES - n) / LANES)) &
    pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || exit 1

shopt -s nullglob
records=("$WORK"/records/*.json)
moves=("$WORK"/records/match-*.json)
distinct=$(cat "${moves[@]}" /dev/null | sort -u | wc -l)
echo "$KILLS kills in $LANES lanes (a run lives $((probe_ms * 3 / 4)) to $((probe_ms * 9 / 4)) ms);" \
    "${#moves[@]} records of a match in progress left behind, $distinct different"
if [ "${#moves[@]}" -lt $((KILLS / 2)) ]; then
    echo "too few kills left a record: the runs die before the match is on the board" >&2
    exit 1
fi
"$CHECK" "${records[@]}"
