"""A client of the room server written against the protocol alone, for the tests."""
import asyncio
import collections
import json
import os
import re
import shutil
import subprocess
import tempfile

import websockets

V = 1


class Server:
    """ludo-server on 127.0.0.1 with a port of its own choosing and a data folder of the test's."""

    def __init__(self, binary, data_dir=None, extra=()):
        self.binary = binary
        self.extra = list(extra)
        self.data_dir = data_dir or tempfile.mkdtemp(prefix="ludo-server-test-")
        self.proc = None
        self.port = None

    def start(self):
        self.proc = subprocess.Popen(
            [self.binary, "--listen", "127.0.0.1:0", "--data-dir", self.data_dir, "--rooms-per-minute", "1000"]
            + self.extra,
            stderr=subprocess.PIPE, text=True)
        for line in self.proc.stderr:
            m = re.search(r"listening on https?://127\.0\.0\.1:(\d+)", line)
            if m:
                self.port = int(m.group(1))
                break
        if not self.port:
            raise RuntimeError("ludo-server did not start")
        return self

    @property
    def url(self):
        return f"ws://127.0.0.1:{self.port}/play"

    def kill(self):
        self.proc.kill()
        self.proc.wait()

    def stop(self, timeout=10):
        self.proc.terminate()
        return self.proc.wait(timeout=timeout)

    def remove(self):
        shutil.rmtree(self.data_dir, ignore_errors=True)

    def records(self):
        folder = os.path.join(self.data_dir, "records")
        return sorted(os.path.join(folder, f) for f in os.listdir(folder)) if os.path.isdir(folder) else []


class Client:
    def __init__(self, name):
        self.name = name
        self.ws = None
        self.inbox = asyncio.Queue()
        self.reader = None
        self.color = None
        self.token = None
        self.code = None
        self.seen = {}  # seq: outcome
        self.closed = None
        self.sent = collections.deque()

    async def connect(self, url):
        self.ws = await websockets.connect(url, max_size=1 << 20, open_timeout=10)
        self.closed = None
        self.reader = asyncio.create_task(self._read())
        return self

    async def _read(self):
        try:
            async for text in self.ws:
                m = json.loads(text)
                if m.get("type") == "outcome":
                    self.seen[m["seq"]] = m
                if m.get("type") == "joined":
                    self.code = m["code"]
                    if m.get("color"):
                        self.color = m["color"]
                    if m.get("token"):
                        self.token = m["token"]
                await self.inbox.put(m)
        except websockets.ConnectionClosed as e:
            self.closed = e
        await self.inbox.put({"type": "_closed"})

    async def send(self, type_, **fields):
        await self.ws.send(json.dumps({"v": V, "type": type_, **fields}))

    async def act(self, type_, **fields):
        """An intent at a person's fastest pace: under the server's 20 a second."""
        loop = asyncio.get_running_loop()
        while True:
            while self.sent and loop.time() - self.sent[0] >= 1.05:
                self.sent.popleft()
            if len(self.sent) < 16:
                break
            await asyncio.sleep(self.sent[0] + 1.05 - loop.time())
        self.sent.append(loop.time())
        await self.send(type_, **fields)

    async def expect(self, type_, timeout=15):
        """The next message of that type (others before it are dropped)."""
        while True:
            m = await asyncio.wait_for(self.inbox.get(), timeout)
            if m["type"] == type_:
                return m
            if m["type"] == "_closed":
                raise ConnectionError(f"{self.name}: closed while waiting for {type_}")

    async def close(self):
        await self.ws.close()
        if self.reader:
            await asyncio.gather(self.reader, return_exceptions=True)


def steps_of(record):
    """The record's moves as the outcomes that announced them, one per sequence number."""
    steps = []
    for move in record["moves"]:
        face, piece = move[0], move[1]
        steps.append(("rolled", face))
        if piece >= 0:
            steps.append(("moved", face, piece))
    if record.get("rolled"):
        steps.append(("rolled", record["rolled"][0]))
    return steps


def outcome_step(m):
    return ("rolled", m["pips"]) if m["kind"] == "rolled" else ("moved", m["pips"], m["piece"])
