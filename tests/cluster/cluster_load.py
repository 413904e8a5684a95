#!/usr/bin/python3
"""A load figure for ludo-server nodes sharing one Redis, all on 127.0.0.1: `ludo-load` plays ROOMS rooms of four
clients at Instant pace for SECONDS, split over the nodes (one load program a node), once for each node count.

Prints, for each count: connections held, intents a second, intent-to-outcome latency, Redis commands and round
trips per entry written, and Redis memory per room in play. Bounded in count and time; nothing but loopback.

Usage: cluster_load.py --server PATH --load PATH [--rooms N] [--seconds S] [--nodes 1,3] [--workers P]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cluster_play import Node, Redis  # noqa: E402

FAST = ["--intents-per-second", "100000", "--rooms-per-minute", "1000000", "--connections-per-address", "100000"]


def commandstats(r):
    return {k: v["calls"] for k, v in r.info("commandstats").items()}


def measure(args, node_count):
    folder = tempfile.mkdtemp(prefix="ludo-load-")
    store = Redis(folder)
    store.start()
    nodes = [Node(args.server, folder, i, store.port, FAST) for i in range(node_count)]
    try:
        for n in nodes:
            n.start()
        r = store.client()
        base_memory = r.info("memory")["used_memory"]
        before = commandstats(r)
        share = args.rooms // node_count
        loads = [subprocess.Popen([args.load, "--server", f"127.0.0.1:{n.port}", "--rooms", str(share),
                                   "--workers", str(args.workers), "--seconds", str(args.seconds), "--pace",
                                   "instant"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                  for n in nodes]
        sample = {}

        def midway():
            time.sleep(args.seconds / 2)
            sample["memory"] = r.info("memory")["used_memory"]
            sample["streams"] = sum(1 for _ in r.scan_iter("ludo:{*}:log", count=1000))
            sample["entries"] = sum(r.xlen(k) for k in r.scan_iter("ludo:{*}:log", count=1000))

        t = threading.Thread(target=midway)
        t.start()
        outputs = [p.communicate(timeout=args.seconds + 120)[0] for p in loads]
        t.join()
        after = commandstats(r)
        delta = {k: after.get(k, 0) - before.get(k, 0) for k in after}
        intents = rate = held = 0
        p99 = []
        for text in outputs:
            m = re.search(r"intents: (\d+) in ([\d.]+) s \((\d+) a second\)", text)
            h = re.search(r"(\d+) held at the peak", text)
            q = re.search(r"p99 (\d+) us", text)
            if not m:
                print(text)
                continue
            intents += int(m.group(1))
            rate += int(m.group(3))
            held += int(h.group(1)) if h else 0
            if q:
                p99.append(int(q.group(1)))
        entries = delta.get("cmdstat_xadd", 0)
        skip = ("cmdstat_info", "cmdstat_scan", "cmdstat_xlen", "cmdstat_ping")
        return {
            "nodes": node_count, "rooms": args.rooms, "connectionsHeld": held, "intentsPerSecond": rate,
            "p99us": max(p99) if p99 else None, "entriesWritten": entries,
            "scriptCallsPerEntry": round(delta.get("cmdstat_evalsha", 0) / max(entries, 1), 2),
            "redisCommandsPerEntry": round(sum(v for k, v in delta.items() if k not in skip) / max(entries, 1), 2),
            "roomsInPlay": sample.get("streams"),
            "redisBytesPerRoomInPlay": round((sample.get("memory", 0) - base_memory) / max(sample.get("streams", 1), 1)),
            "entriesPerRoomInPlay": round(sample.get("entries", 0) / max(sample.get("streams", 1), 1)),
        }
    finally:
        for n in nodes:
            n.signal(15)
        store.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--server", required=True)
    p.add_argument("--load", required=True)
    p.add_argument("--rooms", type=int, default=600)
    p.add_argument("--seconds", type=int, default=20)
    p.add_argument("--workers", type=int, default=1)
    p.add_argument("--nodes", default="1,3")
    args = p.parse_args()
    if not shutil.which("redis-server"):
        print("load skipped: redis-server is not installed")
        return 0
    results = [measure(args, int(n)) for n in args.nodes.split(",")]
    for res in results:
        print("load " + json.dumps(res), flush=True)
    if len(results) == 2 and results[0]["intentsPerSecond"]:
        print(f"ratio {results[1]['nodes']} nodes / {results[0]['nodes']}: "
              f"{results[1]['intentsPerSecond'] / results[0]['intentsPerSecond']:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
