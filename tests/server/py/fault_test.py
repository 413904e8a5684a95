"""SIGKILL of ludo-server at random moments while test clients play MATCHES rooms; after each restart on the same
folder the clients rejoin with their tokens. Every match must end, every outcome a client was sent must be in
its record, and every record must verify."""
import asyncio
import json
import os
import random
import socket
import subprocess
import sys

try:
    import websockets  # noqa: F401
except ImportError:
    print("python3-websockets is not installed: skipped")
    sys.exit(77)

from ludo_client import Client, Server, outcome_step, steps_of

SERVER, LUDO = sys.argv[1], sys.argv[2]
MATCHES = int(sys.argv[3]) if len(sys.argv) > 3 else 10
KILLS = int(sys.argv[4]) if len(sys.argv) > 4 else 4


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class FixedServer(Server):
    def __init__(self, binary, port):
        super().__init__(binary)
        self.fixed = port

    def start(self):
        self.proc = subprocess.Popen(
            [self.binary, "--listen", f"127.0.0.1:{self.fixed}", "--data-dir", self.data_dir,
             "--rooms-per-minute", "1000"], stderr=subprocess.PIPE, text=True)
        for line in self.proc.stderr:
            if "listening on" in line:
                self.port = self.fixed
                return self
        raise RuntimeError("ludo-server did not start")


async def seat(server, client, code, done):
    """Plays one seat to the end of its match, rejoining whenever the server goes away."""
    while True:
        try:
            m = await client.expect_any(("turn", "outcome", "state", "end", "error"), timeout=30)
        except ConnectionError:
            while True:
                try:
                    await client.connect(server.url)
                    await client.send("rejoin", code=code, token=client.token)
                    break
                except OSError:
                    await asyncio.sleep(0.1)
            continue
        if m["type"] == "end":
            break
        if m["type"] == "error":
            if m["code"] == "no-room":  # it ended while the server was down
                break
            continue
        if m["type"] == "state":
            if m["phase"] == "over":
                break
            turn = {"color": m["match"]["color"], "awaiting": "roll" if m["match"]["pips"] == 0 else "move",
                    "moves": m["match"]["moves"]}
            if m["phase"] != "playing":
                continue
        elif m["type"] == "outcome":
            if "turn" not in m:
                continue
            turn = m["turn"]
        else:
            turn = m
        if turn["color"] != client.color:
            continue
        try:
            if turn["awaiting"] == "roll":
                await client.act("roll")
            else:
                await client.act("move", piece=random.choice(turn["moves"]))
        except Exception:
            pass  # gone mid-send: the next read notices
    done.append(code)


async def main():
    random.seed(os.getpid())
    server = FixedServer(SERVER, free_port()).start()
    rooms = {}
    tasks = []
    done = []
    for i in range(MATCHES):
        a, b = Client(f"a{i}"), Client(f"b{i}")
        await a.connect(server.url)
        await b.connect(server.url)
        await a.send("create", seats=[{"color": "yellow"}, {"color": "blue", "player": "computer"},
                                      {"color": "red"}, {"color": "green", "player": "computer"}],
                     computerDelayMs=0)
        await a.expect("joined")
        await b.send("join", code=a.code)
        await b.expect("joined")
        await a.send("start")
        rooms[a.code] = (a, b)
        tasks += [asyncio.create_task(seat(server, c, a.code, done)) for c in (a, b)]
    kills = 0
    try:
        while len(done) < len(tasks):
            await asyncio.sleep(random.uniform(0.3, 1.2))
            if kills < KILLS and len(done) < len(tasks):
                server.kill()
                kills += 1
                await asyncio.sleep(random.uniform(0.0, 0.3))
                server.start()
        await asyncio.wait_for(asyncio.gather(*tasks), 120)
        assert server.stop() == 0
    finally:
        if server.proc.poll() is None:
            server.kill()
    checked = 0
    for code, clients in rooms.items():
        path = os.path.join(server.data_dir, "records", code + ".json")
        assert os.path.exists(path), f"room {code} left no record"
        with open(path) as f:
            record = json.load(f)
        assert record["finished"], f"room {code} did not end in a win"
        steps = steps_of(record)
        for c in clients:
            for seq, m in c.seen.items():
                assert seq <= len(steps) and steps[seq - 1] == outcome_step(m), \
                    f"room {code}: outcome {seq} {outcome_step(m)} sent but not in the record"
                checked += 1
        verify = subprocess.run([LUDO, "verify", path], capture_output=True, text=True)
        assert verify.returncode == 0, verify.stderr
    for c in [c for pair in rooms.values() for c in pair]:
        await c.close()
    server.remove()
    print(f"{MATCHES} matches, {kills} kills: every match ended, {checked} outcomes sent were all in the records, "
          "every record verifies")


from play_test import expect_any  # noqa: E402

Client.expect_any = expect_any

if __name__ == "__main__":
    asyncio.run(main())
