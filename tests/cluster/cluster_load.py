#!/usr/bin/python3
"""A load figure for ludo-server nodes on one Redis, all on 127.0.0.1: ROOMS rooms (two people, two computers at
Instant pace) played back to back for SECONDS by client processes, once on one node and once on three.

Prints, for each: connections held, entries written a second (each an accepted intent, the computers' included),
Redis commands and round trips per entry, and Redis memory per room while they play. Bounded in time; no chaos.

Usage: cluster_load.py --server PATH [--rooms N] [--seconds S] [--workers W] [--nodes 1,3]
"""

import argparse
import asyncio
import json
import multiprocessing
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cluster_play import Node, Redis, Room, play_room  # noqa: E402


def worker(urls, first, count, seconds, out):
    class Target:
        def __init__(self, url):
            self.url = url

    nodes = [Target(u) for u in urls]

    async def go():
        stop = time.monotonic() + seconds
        done = 0

        async def one(index):
            nonlocal done
            while time.monotonic() < stop:
                room = Room(index, seconds + 30)
                try:
                    await asyncio.wait_for(play_room(room, nodes, 0), max(1.0, stop - time.monotonic()))
                    done += 1
                except (asyncio.TimeoutError, RuntimeError):
                    return

        await asyncio.gather(*(one(first + i) for i in range(count)))
        return done

    out.put(asyncio.run(go()))


def commandstats(r):
    stats = r.info("commandstats")
    return {k: v["calls"] for k, v in stats.items()}


def measure(server, node_count, rooms, seconds, workers):
    folder = tempfile.mkdtemp(prefix="ludo-load-")
    store = Redis(folder)
    store.start()
    nodes = [Node(server, folder, i, store.port) for i in range(node_count)]
    try:
        for n in nodes:
            n.start()
        r = store.client()
        base_memory = r.info("memory")["used_memory"]
        before = commandstats(r)
        queue = multiprocessing.Queue()
        share = rooms // workers
        procs = [multiprocessing.Process(target=worker, args=([n.url for n in nodes], w * share, share, seconds, queue))
                 for w in range(workers)]
        started = time.monotonic()
        for p in procs:
            p.start()
        time.sleep(seconds / 2)
        playing_memory = r.info("memory")["used_memory"]
        streams = len(list(r.scan_iter("ludo:{*}:log", count=1000)))
        finished = sum(queue.get(timeout=seconds + 120) for _ in procs)
        for p in procs:
            p.join(30)
        elapsed = time.monotonic() - started
        after = commandstats(r)
        delta = {k: after.get(k, 0) - before.get(k, 0) for k in after}
        entries = delta.get("cmdstat_xadd", 0)
        scripts = delta.get("cmdstat_evalsha", 0)
        total = sum(v for k, v in delta.items() if k not in ("cmdstat_info", "cmdstat_scan"))
        return {
            "nodes": node_count, "rooms": rooms, "connections": rooms * 2, "seconds": round(elapsed, 1),
            "matchesFinished": finished, "entriesPerSecond": round(entries / elapsed),
            "scriptCallsPerEntry": round(scripts / max(entries, 1), 2),
            "redisCommandsPerEntry": round(total / max(entries, 1), 2),
            "streamsWhilePlaying": streams,
            "redisBytesPerPlayingRoom": round((playing_memory - base_memory) / max(streams, 1)),
        }
    finally:
        for n in nodes:
            n.signal(15)
        store.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--server", required=True)
    p.add_argument("--rooms", type=int, default=200)
    p.add_argument("--seconds", type=float, default=20)
    p.add_argument("--workers", type=int, default=4)
    p.add_argument("--nodes", default="1,3")
    args = p.parse_args()
    if not shutil.which("redis-server"):
        print("load skipped: redis-server is not installed")
        return 0
    results = [measure(args.server, int(n), args.rooms, args.seconds, args.workers) for n in args.nodes.split(",")]
    for res in results:
        print("load " + json.dumps(res), flush=True)
    if len(results) == 2 and results[0]["entriesPerSecond"]:
        print(f"ratio {results[1]['nodes']} nodes / {results[0]['nodes']}: "
              f"{results[1]['entriesPerSecond'] / results[0]['entriesPerSecond']:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
