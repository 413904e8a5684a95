#!/usr/bin/env bash
# The figures of docs/PERFORMANCE.md for the room server: ludo-server pinned to one core on 127.0.0.1, ludo-load's
# clients spread over worker processes on other cores. Every run is bounded (SECONDS_EACH) and stops by itself.
#   bench/load/measure.sh BUILD_DIR [SECONDS_EACH]
set -euo pipefail
build=${1:?usage: measure.sh BUILD_DIR [SECONDS_EACH]}
secs=${2:-20}
server=$build/src/server/ludo-server
load=$build/src/load/ludo-load
port=$((20000 + RANDOM % 20000))
data=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$data"' EXIT

rss() { awk '/^VmRSS/ {print $2}' /proc/$pid/status; }
start() {
    rm -rf "$data"/*
    taskset -c ${SERVER_CORE:-0} "$server" --listen 127.0.0.1:$port --data-dir "$data" --intents-per-second 1000000 \
        --rooms-per-minute 1000000 --connections-per-address 1000000 2>"$data.log" &
    pid=$!
    for _ in $(seq 50); do grep -q listening "$data.log" 2>/dev/null && break; sleep 0.1; done
}
cpu() { awk '{print $14 + $15}' /proc/$pid/stat; }

for rooms in ${ROOMS:-250 1250 2500 4500}; do
    start
    idle=$(rss)
    c0=$(cpu)
    echo "== person pace, $rooms rooms ($((rooms * 4)) connections), ${secs} s"
    taskset -c 1-12 "$load" --server 127.0.0.1:$port --rooms $rooms --workers 6 --seconds "$secs" --pace person
    echo "server: $(( ($(rss) - idle) )) kB more than idle ($idle kB), $(( $(cpu) - c0 )) cpu ticks (1/100 s)"
    kill $pid; wait $pid 2>/dev/null || true
done

start
echo "== instant pace, 400 rooms, ${secs} s"
c0=$(cpu)
taskset -c 1-12 "$load" --server 127.0.0.1:$port --rooms 400 --workers 6 --seconds "$secs" --pace instant
echo "server: $(( $(cpu) - c0 )) cpu ticks (1/100 s)"
kill $pid; wait $pid 2>/dev/null || true

start
idle=$(rss)
echo "== rooms made, 25 clients each making room after room, 5 s"
taskset -c 1-12 "$load" --server 127.0.0.1:$port --rooms 25 --workers 5 --seconds 5 --make-rooms
echo "server: $(( $(rss) - idle )) kB more than idle"
