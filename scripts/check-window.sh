#!/usr/bin/env bash
# Opens the game in a real X window under Xvfb, takes screenshots of the screen, clicks PLAY, presses Escape,
# measures the CPU the game uses while it sits idle, then asks it to quit (SIGTERM, as a desktop would on
# logout) and checks that it exits cleanly.
#
#   scripts/check-window.sh [LUDO_BINARY] [OUTPUT_DIR]
# Needs xvfb, xauth, xdotool and imagemagick (make setup-test installs them).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
ludo="$(realpath "${1:-$here/build/src/app/ludo}")"
out="$(mkdir -p "${2:-$here/out/window-check}" && realpath "${2:-$here/out/window-check}")"
[ -x "$ludo" ] || { echo "no game at $ludo (build it first: make build)" >&2; exit 1; }
for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run: make setup-test)" >&2; exit 1; }
done

# PLAY in a 1280 by 720 window (PLAY_AT="X Y" for another layout)
export LUDO="$ludo" OUT="$out" PLAY_AT="${PLAY_AT:-446 486}"
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" bash -c '
    set -euo pipefail
    "$LUDO" --windowed 1280x720 --data-dir "$OUT/data" >"$OUT/ludo.log" 2>&1 &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name "^Ludo$" | head -1) || { echo "no window appeared"; exit 1; }
    echo "window $wid of process $pid"
    sleep 4  # the loading screen, then home
    import -window root "$OUT/home.png"

    # CPU while idle on the home screen: user + system ticks over five seconds.
    ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
    hz=$(getconf CLK_TCK)
    before=$(ticks); sleep 5; after=$(ticks)
    echo "idle CPU: $(( (after - before) * 100 / (5 * hz) )) % of one core"

    read -r px py <<<"$PLAY_AT"
    xdotool mousemove --window "$wid" "$px" "$py" click 1  # PLAY
    sleep 2.5
    import -window root "$OUT/game.png"
    xdotool key --window "$wid" Escape
    sleep 0.5
    grep -E "VmHWM|VmRSS" /proc/$pid/status

    kill -TERM "$pid"
    status=0; wait "$pid" || status=$?
    echo "exit status after SIGTERM: $status"
    [ "$status" -eq 0 ]
'
echo "screenshots: $out/home.png $out/game.png"
