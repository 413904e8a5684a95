"""Whole matches against ludo-server by clients that know only the protocol: four players to a winner, a watcher
who may not act, a drop and a rejoin by token, a turn left to its deadline, hostile connections (oversize and binary
frames, a flood, garbage, a page of another origin, a silent half-open connection, one past the per-address cap),
and `ludo verify` on the record the match leaves."""
import asyncio
import json
import socket
import subprocess
import sys

try:
    import websockets
except ImportError:
    print("python3-websockets is not installed: skipped")
    sys.exit(77)

from ludo_client import Client, Server, outcome_step, steps_of



async def play(server):
    url = server.url
    players = [await Client(n).connect(url) for n in ("Ann", "Bob", "Cy", "Di")]
    ann, bob, cy, di = players
    await ann.send("create", seats=[{"color": c} for c in ("yellow", "blue", "red", "green")], turnSeconds=10,
                   name="Ann")
    await ann.expect("joined")
    code = ann.code
    for p in (bob, cy, di):
        await p.send("join", code=code, name=p.name)
        await p.expect("joined")
    assert len({p.color for p in players}) == 4 and all(p.token for p in players)

    watcher = await Client("Eve").connect(url)
    await watcher.send("join", code=code, name="Eve")
    assert (await watcher.expect("error"))["code"] == "room-full"
    await watcher.send("watch", code=code)
    assert (await watcher.expect("joined"))["color"] is None and watcher.token is None

    await ann.send("start")
    started = await ann.expect("started")
    commitment = started["commitment"]
    assert len(commitment) == 64

    by_color = {p.color: p for p in players}
    dropped = rejoined = deadline_waited = watcher_refused = False
    turns = 0
    while True:
        m = await watcher.expect_any(("turn", "outcome", "end"))
        if m["type"] == "end":
            end = m
            break
        if m["type"] == "outcome":
            if "turn" not in m:
                continue
            m = m["turn"]
        turns += 1
        actor = by_color[m["color"]]
        if not watcher_refused:
            await watcher.send("roll" if m["awaiting"] == "roll" else "move", piece=0)
            assert (await watcher.expect("error"))["code"] == "not-seated"
            watcher_refused = True
        if turns >= 6 and not deadline_waited and m["awaiting"] == "roll":
            deadline_waited = True
            # Left alone: the server rolls for the seat at its deadline and says so.
            out = await watcher.expect("outcome", timeout=20)
            assert out["by"] == "deadline" and out["color"] == m["color"], out
            continue
        if turns >= 12 and not dropped and actor is not ann:
            dropped = True
            token, color = actor.token, actor.color
            await actor.close()
            fresh = Client(actor.name)
            await fresh.connect(url)
            await fresh.send("rejoin", code=code, token="0" * 32)
            assert (await fresh.expect("error"))["code"] == "bad-token"
            await fresh.send("rejoin", code=code, token=token)
            assert (await fresh.expect("joined"))["color"] == color
            state = await fresh.expect("state")
            fresh.color, fresh.token = color, token
            by_color[color] = fresh
            players[players.index(actor)] = fresh
            actor = fresh
            rejoined = True
            if state["match"]["color"] != m["color"]:
                continue
        if m["awaiting"] == "roll":
            await actor.act("roll")
        else:
            await actor.act("move", piece=m["moves"][-1])
    assert dropped and rejoined and deadline_waited and watcher_refused
    assert end["reason"] == "won" and end["winner"] in by_color
    assert end["commitment"] == commitment

    for p in players + [watcher]:
        await p.close()
    return code


async def hostile(server):
    url = server.url
    # A frame over 4 kB: closed with 1009.
    ws = await websockets.connect(url, max_size=None)
    await ws.send(json.dumps({"v": 1, "type": "roll", "pad": "x" * 5000}))
    try:
        await asyncio.wait_for(ws.recv(), 5)
        raise AssertionError("an oversize frame was answered")
    except websockets.ConnectionClosed as e:
        assert e.rcvd is not None and e.rcvd.code == 1009, e
    # A binary frame: one error, then closed.
    ws = await websockets.connect(url)
    await ws.send(b"\x00\x01binary")
    m = json.loads(await asyncio.wait_for(ws.recv(), 5))
    assert m["code"] == "binary-frame", m
    try:
        await asyncio.wait_for(ws.recv(), 5)
    except websockets.ConnectionClosed:
        pass
    # A flood: more than 20 a second gets one error, then the close.
    ws = await websockets.connect(url)
    for _ in range(40):
        await ws.send(json.dumps({"v": 1, "type": "sync", "since": 0}))
    errors = []
    try:
        while True:
            m = json.loads(await asyncio.wait_for(ws.recv(), 5))
            if m["type"] == "error":
                errors.append(m["code"])
    except websockets.ConnectionClosed:
        pass
    assert errors.count("rate-limited") == 1, errors
    # Garbage, unknown types: an error each, the connection stays.
    ws = await websockets.connect(url)
    for text, code in (("nonsense", "bad-message"), ('{"v":1,"type":"fly"}', "unknown-type"),
                       ('{"v":9,"type":"roll"}', "bad-version"), ('{"v":1,"type":"roll"}', "not-seated"),
                       ('{"v":1,"type":"join","code":"AAAAAA"}', "no-room")):
        await ws.send(text)
        m = json.loads(await asyncio.wait_for(ws.recv(), 5))
        assert m["type"] == "error" and m["code"] == code, (text, m)
    await ws.close()


async def capped(binary):
    """Connections past the per-address cap are closed as they come; those within it play on."""
    server = Server(binary, extra=["--connections-per-address", "3"]).start()
    try:
        held = [await websockets.connect(server.url) for _ in range(3)]
        try:
            extra = await websockets.connect(server.url, open_timeout=5)
            await asyncio.wait_for(extra.recv(), 5)
            raise AssertionError("a connection past the cap was kept")
        except (websockets.InvalidHandshake, websockets.ConnectionClosed, OSError, asyncio.TimeoutError):
            pass
        await held[0].send(json.dumps({"v": 1, "type": "sync"}))
        assert json.loads(await asyncio.wait_for(held[0].recv(), 5))["code"] == "not-seated"
        for ws in held:
            await ws.close()
    finally:
        server.stop()
        server.remove()


async def main():
    SERVER, LUDO = sys.argv[1], sys.argv[2]
    await capped(SERVER)
    server = Server(SERVER, extra=["--origin", "https://page.example"]).start()
    try:
        await hostile(server)
        # A page of another origin is refused; one of the allowed origin, or a client that is no page, plays.
        try:
            await websockets.connect(server.url, origin="https://elsewhere.example")
            raise AssertionError("a page of another origin was let in")
        except websockets.InvalidStatusCode as e:
            assert e.status_code == 403, e
        await (await websockets.connect(server.url, origin="https://page.example")).close()
        # Half-open: a connection that never says anything is closed at the handshake timeout (10 s), while the
        # match below plays on (it waits out one 10 s deadline).
        half_open = socket.create_connection(("127.0.0.1", server.port))
        code = await play(server)
        half_open.settimeout(15)
        assert half_open.recv(1) == b"", "a silent connection was kept"
        half_open.close()
        health = subprocess.run(["curl", "-sf", f"http://127.0.0.1:{server.port}/health"], capture_output=True,
                                text=True)
        if health.returncode == 0:
            assert json.loads(health.stdout)["status"] == "ok"
        assert server.stop() == 0, "SIGTERM did not end the server cleanly"
    finally:
        if server.proc.poll() is None:
            server.kill()
    records = [r for r in server.records() if code in r]
    assert records, "the match left no record"
    verify = subprocess.run([LUDO, "verify", records[0]], capture_output=True, text=True)
    assert verify.returncode == 0, verify.stderr
    with open(records[0]) as f:
        record = json.load(f)
    assert record["format"] == 2 and record["finished"]
    print("played room", code, "to its winner;", verify.stdout.strip())
    server.remove()


def expect_any(self, types, timeout=30):
    async def run():
        while True:
            m = await asyncio.wait_for(self.inbox.get(), timeout)
            if m["type"] in types:
                return m
            if m["type"] == "_closed":
                raise ConnectionError(f"{self.name}: closed")
    return run()


Client.expect_any = expect_any

if __name__ == "__main__":
    asyncio.run(main())
