#!/usr/bin/env bash
# Screenshots of a room played from the desktop game against a local ludo-server on 127.0.0.1: the waiting
# room, the board, the banner while the server is down (killed, then started again on its folder), and the
# result's dice line. A real window, so waits are real seconds:
#
#   xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" docs/scripts/online-shots.sh LUDO LUDO_SERVER [OUT_DIR]
set -euo pipefail

ludo="$(realpath "${1:?usage: online-shots.sh LUDO LUDO_SERVER [OUT_DIR]}")"
server="$(realpath "${2:?usage: online-shots.sh LUDO LUDO_SERVER [OUT_DIR]}")"
out="$(mkdir -p "${3:-out/online}" && realpath "${3:-out/online}")"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run it under xvfb-run (see the top of this script)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'kill $(cat "$work/server.pid" 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT

start_server() {  # on the given port (0: a free one), the same folder each time
    "$server" --listen "127.0.0.1:$1" --data-dir "$work/server" >>"$work/server.log" 2>&1 &
    echo $! >"$work/server.pid"
    for _ in $(seq 50); do
        grep -q "listening on" "$work/server.log" 2>/dev/null && break
        sleep 0.1
    done
}
start_server 0
port="$(grep -o '127.0.0.1:[0-9]*' "$work/server.log" | head -1 | cut -d: -f2)"

# One person (Yellow) against the computer, two pieces each already home: a short match.
mkdir -p "$work/data"
cat >"$work/data/prefs.json" <<JSON
{"floats": {}, "ints": {"GoldKey": 5000, "TableSeats": 2},
 "strings": {"TableSeat1Color": "Yellow", "TableSeat1Player": "Person", "TableSeat1Name": "Ann",
             "TableSeat2Color": "Red", "TableSeat2Player": "Computer", "TableSeat2Level": "Hard",
             "TableRules": "quick-match"}, "version": 1}
JSON
{
    echo "wait 3"
    echo "tap OnlineBtn"
    echo "wait 1"
    echo "tap CreateBtn"
    echo "wait 2"
    echo "screenshot $out/online-waiting-room.png"
    echo "tap RoomStartBtn"
    echo "wait 3"
    for i in $(seq 160); do
        echo "tap Dice"
        echo "wait 1"
        for p in 3 2 1 0; do echo "tap Yellow$p"; done
        echo "wait 1.2"
        [ "$i" = 6 ] && echo "screenshot $out/online-board.png"
        [ "$i" = 16 ] && echo "screenshot $out/online-reconnecting.png"
    done
    echo "wait 2"
    echo "screenshot $out/online-result.png"
} >"$work/shots.script"

"$ludo" --windowed 1280x720 --data-dir "$work/data" --server "ws://127.0.0.1:$port/play" \
    --script "$work/shots.script" &
game=$!
# The server goes away in the middle of the match and comes back on its folder a little later.
sleep 38
kill -9 "$(cat "$work/server.pid")"
sleep 14
start_server "$port"
wait "$game"
echo "screenshots in $out"
