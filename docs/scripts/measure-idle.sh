#!/usr/bin/env bash
# Measures, in a real window, what the game costs while nobody moves and how soon it starts:
#   - start: seconds from the process start to the first frame in which the start button takes a tap
#     (the game prints it when LUDO_START_REPORT is set);
#   - idle: user + system CPU over SECONDS on the home view, then over SECONDS after a click on PLAY, while
#     the match waits for a roll;
#   - peak memory (VmHWM) at the end.
#
#   xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" docs/scripts/measure-idle.sh LUDO_BINARY [OUT_DIR] [SECONDS]
#
# Pin it to a core to keep other work off the figures: taskset -c K xvfb-run ... (the game inherits it).
set -euo pipefail

ludo="$(realpath "${1:?usage: measure-idle.sh LUDO_BINARY [OUT_DIR] [SECONDS]}")"
out="$(mkdir -p "${2:-out/idle}" && realpath "${2:-out/idle}")"
seconds="${3:-20}"
[ -x "$ludo" ] || { echo "no game at $ludo" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run it under xvfb-run (see the top of this script)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "missing xdotool (run: make setup-test)" >&2; exit 1; }

rm -rf "$out/data"
LUDO_START_REPORT=1 "$ludo" --windowed 1280x720 --data-dir "$out/data" >"$out/ludo.log" 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --name "^Ludo$" | head -1) || { echo "no window appeared" >&2; exit 1; }

# The start line comes once the button takes a tap.
for _ in $(seq 100); do grep -q "start button takes a tap" "$out/ludo.log" && break; sleep 0.1; done
grep "start button takes a tap" "$out/ludo.log" || echo "start: no report (a build without it?)"
sleep 2  # let anything the first frames started settle

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {
    local before after
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v d=$((after - before)) -v s="$seconds" -v hz="$hz" -v what="$1" \
        'BEGIN { printf "%s: %.1f %% of a core over %d s\n", what, 100 * d / (s * hz), s }'
}
command -v import >/dev/null && import -window root "$out/home.png"
measure "idle on home"

# PLAY in a 1280 by 720 window (PLAY_AT="X Y" for another layout)
read -r px py <<<"${PLAY_AT:-446 486}"
xdotool mousemove --window "$wid" "$px" "$py" click 1
sleep 3  # the board comes in and the first turn is dealt
command -v import >/dev/null && import -window root "$out/waiting.png"
measure "idle waiting for a roll"

grep VmHWM "/proc/$pid/status"
kill -TERM "$pid"
wait "$pid" || true
trap - EXIT
