#!/usr/bin/python3
"""Plays rooms to the end on three ludo-server nodes sharing one redis-server, all on 127.0.0.1, while one node is
killed with SIGKILL and started again, another is stopped with SIGTERM, and Redis is stopped for a while.

Then checks: every room finished, every record verifies with `ludo verify`, every move a client was told of is in
the room's record, the clients of a room never heard two different outcomes under one number, and no room was
owned by two nodes at once (from the lease lines the nodes log). Prints Redis's memory and operations per move.

Usage: cluster_play.py --server PATH --ludo PATH [--rooms N] [--think-ms MS] [--redis-stop-s S] [--keep]
"""

import argparse
import asyncio
import json
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    import redis
    import websockets
except ImportError as missing:
    print(f"cluster test skipped: {missing.name} is not installed (scripts/setup.sh --test installs it)")
    sys.exit(0)

HOST = "127.0.0.1"
COLORS = ["yellow", "blue", "red", "green"]


def free_port():
    with socket.socket() as s:
        s.bind((HOST, 0))
        return s.getsockname()[1]


def wait_until(check, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            if check():
                return
        except Exception:
            pass
        time.sleep(0.05)
    raise SystemExit(f"FAIL: {what} within {seconds} s")


class Redis:
    def __init__(self, folder):
        self.folder = folder
        self.port = free_port()
        self.proc = None

    def start(self):
        log = open(os.path.join(self.folder, "redis.log"), "ab")
        self.proc = subprocess.Popen(
            ["redis-server", "--port", str(self.port), "--bind", HOST, "--dir", self.folder, "--save", "",
             "--appendonly", "yes", "--appendfsync", "always"], stdout=log, stderr=log)
        wait_until(lambda: self.client().ping(), 10, "redis-server answering")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)

    def client(self):
        return redis.Redis(host=HOST, port=self.port, socket_timeout=5, decode_responses=True)


class Node:
    def __init__(self, server, folder, index, redis_port, extra=("--rooms-per-minute", "100000")):
        self.server = server
        self.extra = list(extra)
        self.id = f"node-{index}"
        self.port = free_port()
        self.folder = os.path.join(folder, self.id)
        self.log_path = os.path.join(folder, self.id + ".log")
        self.redis_port = redis_port
        self.proc = None

    @property
    def url(self):
        return f"ws://{HOST}:{self.port}/play"

    def start(self):
        os.makedirs(self.folder, exist_ok=True)
        log = open(self.log_path, "ab")
        self.proc = subprocess.Popen(
            [self.server, "--listen", f"{HOST}:{self.port}", "--data-dir", self.folder,
             "--redis", f"redis://{HOST}:{self.redis_port}", "--node-id", self.id,
             "--public-url", self.url] + self.extra, stdout=log, stderr=log)
        wait_until(self.healthy, 15, f"{self.id} answering /health")

    def healthy(self):
        with urllib.request.urlopen(f"http://{HOST}:{self.port}/health", timeout=1) as r:
            return r.status == 200

    def signal(self, sig):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(sig)
            self.proc.wait(15)
        return self.proc.returncode


class Seat:
    """One person's client: plays its seat, follows redirects and comes back with its token."""

    def __init__(self, room, color, nodes, think):
        self.room, self.color, self.nodes, self.think = room, color, nodes, think
        self.token = None
        self.next_node = room.index % len(nodes)
        self.tried = 0

    def node_url(self):
        url = self.nodes[self.next_node % len(self.nodes)].url
        self.next_node += 1
        return url

    async def play(self, first_message, url=None):
        url = url or self.node_url()
        self.first = first_message
        message = first_message
        while not self.room.over:
            if time.monotonic() > self.room.deadline:
                raise RuntimeError(f"room {self.room.code}: not finished in time")
            try:
                async with websockets.connect(url, open_timeout=3, close_timeout=1, max_size=2**16) as ws:
                    await ws.send(json.dumps(message))
                    url = await self.converse(ws)
            except (OSError, asyncio.TimeoutError, websockets.exceptions.WebSocketException):
                url = None
            if self.room.over:
                return
            await asyncio.sleep(0.2 + random.random() * 0.3)
            url = url or self.node_url()
            if self.token:
                message = {"v": 1, "type": "rejoin", "code": self.room.code, "token": self.token}

    async def start_when_seated(self, ws, seats, phase):
        """The maker starts the match once the second person holds a seat."""
        if self.color != "yellow" or phase != "waiting" or self.room.start_sent:
            return
        if any(s.get("color") == "red" and s.get("taken") for s in seats):
            self.room.start_sent = True
            await ws.send(json.dumps({"v": 1, "type": "start"}))

    async def act(self, ws, awaiting, moves):
        await asyncio.sleep(self.think * (0.5 + random.random()))
        if awaiting == "roll":
            await ws.send(json.dumps({"v": 1, "type": "roll"}))
        elif moves:
            await ws.send(json.dumps({"v": 1, "type": "move", "piece": random.choice(moves)}))
        else:
            self.trying = 0
            await ws.send(json.dumps({"v": 1, "type": "move", "piece": 0}))

    async def converse(self, ws):
        """Returns the url to go to next, or None for any node."""
        while not self.room.over:
            try:
                text = await asyncio.wait_for(ws.recv(), 1.0)
            except asyncio.TimeoutError:
                continue  # the room may have ended through the other seat's connection
            m = json.loads(text)
            kind = m.get("type")
            if kind == "joined":
                if m.get("token"):
                    self.token = m["token"]
                self.room.code = m["code"]
                self.room.joined.set()
            elif kind == "outcome":
                self.room.heard(m)
                turn = m.get("turn")  # the turn that follows, when the outcome carries it
                if turn and turn.get("color") == self.color:
                    await self.act(ws, turn.get("awaiting"), turn.get("moves") or [])
            elif kind == "turn":
                if m.get("color") == self.color:
                    await self.act(ws, m.get("awaiting"), m.get("moves") or [])
            elif kind == "state":
                match = m.get("match", {})
                if m.get("phase") == "playing" and match.get("color") == self.color:
                    await self.act(ws, "roll" if match.get("pips", 0) == 0 else "move", match.get("moves") or [])
                if m.get("phase") == "over":
                    self.room.over = True
                    return None
                await self.start_when_seated(ws, m.get("seats", []), m.get("phase"))
            elif kind == "error":
                code = m.get("code")
                if code == "illegal-move":
                    self.trying = getattr(self, "trying", 0) + 1
                    await ws.send(json.dumps({"v": 1, "type": "move", "piece": self.trying % 4}))
                elif code == "internal":
                    # Paused, or the room's node is away: nothing changed; ask again in a moment.
                    self.room.refused_paused += 1
                    self.room.start_sent = False
                    await asyncio.sleep(0.5)
                    again = self.first if self.token is None else {"v": 1, "type": "sync", "since": 0}
                    await ws.send(json.dumps(again))
                elif code == "too-many-rooms":
                    await asyncio.sleep(1)
                    await ws.send(json.dumps(self.first))
                elif code == "no-room":
                    self.room.no_room += 1
                    if self.room.no_room > 40:
                        raise RuntimeError(f"room {self.room.code}: {m}")
                    return None
            elif kind == "seats":
                await self.start_when_seated(ws, m.get("seats", []), "waiting")
            elif kind == "moved":
                self.room.moves_told += 1
                return m.get("url")
            elif kind == "paused":
                self.room.paused += 1
            elif kind == "resumed":
                await ws.send(json.dumps({"v": 1, "type": "sync", "since": 0}))
            elif kind == "end":
                self.room.end = m
                self.room.over = True
                return None
            elif kind == "closing":
                return None
        return None


class Room:
    def __init__(self, index, budget):
        self.index = index
        self.code = None
        self.over = False
        self.end = None
        self.outcomes = {}  # seq -> outcome as heard
        self.diverged = []
        self.paused = self.refused_paused = self.moves_told = self.no_room = 0
        self.joined = asyncio.Event()
        self.start_sent = False
        self.deadline = time.monotonic() + budget

    def heard(self, m):
        key = json.dumps({k: m.get(k) for k in ("kind", "color", "pips", "piece", "passed")}, sort_keys=True)
        seen = self.outcomes.setdefault(m["seq"], key)
        if seen != key:
            self.diverged.append((m["seq"], seen, key))


async def play_room(room, nodes, think):
    yellow = Seat(room, "yellow", nodes, think)
    red = Seat(room, "red", nodes, think)
    red.next_node = room.index + 1  # the second player comes in through another node: it is sent on
    create = {"v": 1, "type": "create", "name": f"Player {room.index}", "turnSeconds": 10, "computerDelayMs": 0,
              "seats": [{"color": "yellow", "player": "person"}, {"color": "blue", "player": "computer", "level": "easy"},
                        {"color": "red", "player": "person"}, {"color": "green", "player": "computer", "level": "easy"}]}
    first = asyncio.create_task(yellow.play(create))
    while not room.joined.is_set():
        if first.done():
            first.result()
            raise RuntimeError(f"room {room.index}: the maker's client ended before joining")
        await asyncio.sleep(0.05)
    room.joined.clear()
    second = asyncio.create_task(red.play({"v": 1, "type": "join", "code": room.code, "name": "Second"}))
    while not (room.joined.is_set() and red.token):
        if second.done():
            second.result()
            raise RuntimeError(f"room {room.code}: the second player ended before joining")
        await asyncio.sleep(0.05)
    await asyncio.gather(first, second)


LEASE = re.compile(r"lease (take|renew|lost|lapsed|release) room=(\S+) node=(\S+) epoch=(\d+) t=(\d+)(?: until=(\d+))?")


def check_leases(nodes):
    """Per room and epoch: when its node started and stopped acting. A later epoch of another node starts after."""
    spans = {}
    for node in nodes:
        with open(node.log_path, errors="replace") as f:
            for line in f:
                m = LEASE.search(line)
                if not m:
                    continue
                change, code, node_id, epoch, t, until = m.groups()
                key = (code, int(epoch))
                s = spans.setdefault(key, {"node": node_id, "start": None, "end": None, "stop": None})
                t = int(t)
                if change == "take":
                    s["start"] = t
                if until:
                    s["end"] = max(s["end"] or 0, int(until))
                if change in ("lost", "lapsed", "release"):
                    s["stop"] = t if s["stop"] is None else min(s["stop"], t)
    problems = []
    by_room = {}
    for (code, epoch), s in spans.items():
        by_room.setdefault(code, []).append((epoch, s))
    changes = 0
    for code, items in by_room.items():
        items.sort()
        for (e1, a), (e2, b) in zip(items, items[1:]):
            changes += 1
            if a["node"] == b["node"]:
                continue  # the same node restarted takes its own rooms back at once, under a new epoch
            acted_until = min(x for x in (a["end"], a["stop"]) if x is not None) if (a["end"] or a["stop"]) else None
            if b["start"] is not None and acted_until is not None and b["start"] < acted_until:
                problems.append(f"room {code}: epoch {e2} on {b['node']} at {b['start']} while epoch {e1} on "
                                f"{a['node']} acted until {acted_until}")
    return problems, changes, len(by_room)


def moves_from(room):
    """The moves the clients were told of, in order: (face, piece), piece -1 for a roll that passed."""
    out = []
    for seq in sorted(room.outcomes):
        o = json.loads(room.outcomes[seq])
        if o["kind"] == "moved":
            out.append((o["pips"], o["piece"]))
        elif o["kind"] == "rolled" and o["passed"]:
            out.append((o["pips"], -1))
    return out


def is_subsequence(small, big):
    it = iter(big)
    return all(any(x == y for y in it) for x in small)


async def chaos(nodes, store, schedule, log):
    start = time.monotonic()

    async def at(t):
        await asyncio.sleep(max(0, start + t - time.monotonic()))

    await at(schedule["kill"])
    log(f"SIGKILL {nodes[1].id}")
    nodes[1].signal(signal.SIGKILL)
    await at(schedule["restart"])
    log(f"start {nodes[1].id} again")
    await asyncio.to_thread(nodes[1].start)
    await at(schedule["term"])
    log(f"SIGTERM {nodes[2].id}")
    code = await asyncio.to_thread(nodes[2].signal, signal.SIGTERM)
    if code != 0:
        raise RuntimeError(f"{nodes[2].id} exited {code} on SIGTERM")
    await at(schedule["redis_stop"])
    log("stop redis-server")
    await asyncio.to_thread(store.stop)
    await at(schedule["redis_stop"] + schedule["redis_down"])
    log("start redis-server again")
    await asyncio.to_thread(store.start)


async def run(args, folder, nodes, store):
    t0 = time.monotonic()

    def log(text):
        print(f"[{time.monotonic() - t0:6.1f} s] {text}", flush=True)

    rooms = [Room(i, args.budget_s) for i in range(args.rooms)]
    schedule = {"kill": 4, "restart": 10, "term": 16, "redis_stop": 22, "redis_down": args.redis_stop_s}
    trouble = asyncio.create_task(chaos(nodes, store, schedule, log))
    limit = asyncio.Semaphore(args.parallel)

    async def one(room):
        async with limit:
            room.deadline = time.monotonic() + args.budget_s
            try:
                await asyncio.wait_for(play_room(room, nodes, args.think_ms / 1000), args.budget_s)
            except asyncio.TimeoutError:
                raise RuntimeError(f"room {room.index} ({room.code}): not over within {args.budget_s} s")

    results = await asyncio.gather(*(one(r) for r in rooms), return_exceptions=True)
    await trouble
    log(f"{sum(1 for r in rooms if r.over)} of {len(rooms)} rooms over")
    return rooms, [r for r in results if isinstance(r, Exception)]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--server", required=True)
    p.add_argument("--ludo", required=True)
    p.add_argument("--rooms", type=int, default=200)
    p.add_argument("--parallel", type=int, default=200)
    p.add_argument("--think-ms", type=int, default=120)
    p.add_argument("--redis-stop-s", type=float, default=10)
    p.add_argument("--budget-s", type=float, default=300)
    p.add_argument("--keep", action="store_true")
    args = p.parse_args()
    if not shutil.which("redis-server"):
        print("cluster test skipped: redis-server is not installed (scripts/setup.sh --test installs it)")
        return 0
    # A stop from outside still stops the servers this run started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folder = tempfile.mkdtemp(prefix="ludo-cluster-")
    store = Redis(folder)
    store.start()
    nodes = [Node(args.server, folder, i, store.port) for i in range(3)]
    ok = False
    try:
        for n in nodes:
            n.start()
        started = time.monotonic()
        rooms, errors = asyncio.run(run(args, folder, nodes, store))
        elapsed = time.monotonic() - started
        ok = report(args, rooms, errors, nodes, store, folder, elapsed)
    finally:
        for n in nodes:
            n.signal(signal.SIGTERM)
        store.stop()
        if ok and not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
        else:
            print(f"logs and data kept in {folder}")
    return 0 if ok else 1


def report(args, rooms, errors, nodes, store, folder, elapsed):
    problems = [f"client: {e}" for e in errors[:10]]
    r = store.client()
    verified = 0
    told = 0
    for room in rooms:
        if not room.over or not room.code:
            problems.append(f"room {room.index} ({room.code}) did not finish")
            continue
        if room.diverged:
            problems.append(f"room {room.code}: two outcomes under one number: {room.diverged[:2]}")
        text = r.get(f"ludo:{{{room.code}}}:record")
        on_disk = [os.path.join(n.folder, "records", room.code + ".json") for n in nodes]
        if text is None:
            problems.append(f"room {room.code}: no record kept in Redis")
            continue
        if not any(os.path.exists(f) for f in on_disk):
            problems.append(f"room {room.code}: no record in any node's folder")
        path = os.path.join(folder, room.code + ".record.json")
        with open(path, "w") as f:
            f.write(text)
        v = subprocess.run([args.ludo, "verify", path], capture_output=True, text=True)
        if v.returncode != 0:
            problems.append(f"room {room.code}: ludo verify: {v.stdout.strip()} {v.stderr.strip()}")
        else:
            verified += 1
        record = json.loads(text)
        moves = [(m[0], m[1]) for m in record.get("moves", [])]
        heard = moves_from(room)
        told += len(heard)
        if not is_subsequence(heard, moves):
            problems.append(f"room {room.code}: a move told to the clients is missing from the record")
    lease_problems, changes, leased = check_leases(nodes)
    problems += lease_problems
    info = r.info()
    stats = r.info("commandstats")
    commands = sum(v["calls"] for v in stats.values())
    paused = sum(1 for room in rooms if room.paused)
    moves_total = sum(len(json.loads(r.get(f"ludo:{{{room.code}}}:record") or '{"moves":[]}')["moves"])
                      for room in rooms if room.code)
    figures = {
        "rooms": len(rooms), "finished": sum(1 for x in rooms if x.over), "verified": verified,
        "moves": moves_total, "movesTold": told, "seconds": round(elapsed, 1),
        "leaseChanges": changes, "roomsLeased": leased, "roomsPaused": paused,
        "redisCommands": commands, "redisCommandsPerMove": round(commands / max(moves_total, 1), 2),
        "redisUsedMemory": info.get("used_memory"),
    }
    print("figures " + json.dumps(figures), flush=True)
    if paused == 0:
        problems.append("no room was told that play paused while Redis was away")
    for p in problems[:30]:
        print("FAIL: " + p)
    print("cluster test " + ("passed" if not problems else f"FAILED ({len(problems)} problems)"))
    return not problems


if __name__ == "__main__":
    sys.exit(main())
