#!/usr/bin/env python3
"""The game in a real headless browser.

Serves a built web folder on 127.0.0.1 (a free port), opens it in headless Chromium with a small driver page
script (driver.js) and checks what the page reports: the home view comes up, a tap on the start button and on
the die through the page's own pointer events starts a match and rolls, the canvas shows the board, a match reloaded
in the middle of a move comes back through Continue with the same board, local
storage that is missing, full or damaged never keeps the game from playing, and a browser without WebAssembly
gets a sentence instead of a blank page.

    browser_test.py BUILD_WEB_DIR [--screenshot FILE.png] [--phone-screenshot FILE.png] [--cases A,B]
                    [--browser chromium]
"""
import argparse
import asyncio
import base64
import gzip
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

try:
    import websockets  # python3-websockets: the DevTools protocol, for the installability check
except ImportError:
    websockets = None

HERE = os.path.dirname(os.path.abspath(__file__))


def browser_cpu_seconds(session):
    """User and system CPU seconds of every process in the session (the browser this test started)."""
    total, tick = 0, os.sysconf("SC_CLK_TCK")
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == session:  # fields after the name: state, ppid, pgrp, session, ...
            total += int(fields[11]) + int(fields[12])
    return total / tick


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, root):
        super().__init__(("127.0.0.1", 0), Handler)
        self.root = root
        self.reports = []
        self.arrived = threading.Condition()
        self.session = 0  # the browser's session id: all its processes
        self.offline = False
        self.gzip = False  # the game's files compressed, as a web server usually sends them
        self.finger = None  # the DevTools connection that touches the page
        self.marks = {}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=self.server_root(args[2]), **kwargs)

    @staticmethod
    def server_root(server):
        return server.root

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.server.offline:
            self.reply(503, "text/plain", b"offline")
            return
        path = self.path.split("?")[0]
        if path == "/test.html":
            with open(os.path.join(self.server.root, "index.html"), encoding="utf-8") as f:
                page = f.read()
            # The driver runs before the game's own script, so it can set up the storage case first.
            page = page.replace("<script>", '<script src="/driver.js"></script>\n<script>', 1)
            self.reply(200, "text/html", page.encode())
        elif path == "/driver.js":
            with open(os.path.join(HERE, "driver.js"), "rb") as f:
                self.reply(200, "text/javascript", f.read())
        elif self.server.gzip and path.endswith((".js", ".wasm", ".data")) and "gzip" in self.headers.get(
                "Accept-Encoding", ""):
            file = os.path.join(self.server.root, os.path.normpath(path).lstrip("/"))
            if not os.path.isfile(file) or os.path.commonpath([file, self.server.root]) != self.server.root:
                self.reply(404, "text/plain", b"not found")
                return
            with open(file, "rb") as f:
                self.reply(200, self.guess_type(file), gzip.compress(f.read(), 6), encoding="gzip")
        else:
            super().do_GET()

    def do_PUT(self):
        if self.path.split("?")[0] == "/touch":
            at = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))) or b"{}")
            ok = self.server.finger is not None and self.server.finger.tap(float(at.get("x", 0)), float(at.get("y", 0)))
            self.reply(204 if ok else 503, "text/plain", b"")
            return
        if self.path.split("?")[0] == "/turn":
            to = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))) or b"{}")
            ok = self.server.finger is not None and self.server.finger.turn(bool(to.get("wide")))
            self.reply(204 if ok else 503, "text/plain", b"")
            return
        # The driver marks the start and end of a still moment: the browser's processes' CPU time then.
        name = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode()
        if name == "go-offline":
            self.server.offline = True  # from now on no file is served, as with no network
        self.server.marks[name] = browser_cpu_seconds(self.server.session)
        self.reply(204, "text/plain", b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.reply(204, "text/plain", b"")
        with self.server.arrived:
            self.server.reports.append(json.loads(body or b"{}"))
            self.server.arrived.notify_all()

    def reply(self, code, kind, data, encoding=None):
        self.send_response(code)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)


# Each case: the driver's mode, the browser's device pixel ratio and its window (a phone upright: 412 by 915).
WIDE, PHONE = (1280, 720), (412, 915)
CASES = {"play": ("play", 1, WIDE), "play-hidpi": ("play", 2, WIDE), "play-phone": ("play", 2.625, PHONE),
         "storage-missing": ("storage-missing", 1, WIDE), "storage-full": ("storage-full", 1, WIDE),
         "storage-corrupt": ("storage-corrupt", 1, WIDE), "no-wasm": ("no-wasm", 1, WIDE),
         "reload": ("reload", 1, PHONE), "offline": ("offline", 1, WIDE), "slow-phone": ("slow", 2.625, PHONE),
         "slow-phone-gzip": ("slow", 2.625, PHONE),
         "match-phone": ("match", 2.625, PHONE)}

# The slow case's link, as the DevTools protocol emulates it: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency.
SLOW_LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}

# On the phone, upright: a cell of the board and what a finger taps, in CSS pixels.
PHONE_CELL_CSS = 26


def devtools_page(profile, timeout=10):
    """The DevTools protocol's address of the browser's page, once the browser has written its port."""
    end = time.monotonic() + timeout
    while True:
        try:
            with open(os.path.join(profile, "DevToolsActivePort")) as f:
                port = int(f.readline())
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=5) as r:
                pages = [t for t in json.load(r) if t.get("type") == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
        except (OSError, ValueError):
            pass
        if time.monotonic() > end:
            raise OSError("the browser's DevTools port never answered")
        time.sleep(0.2)


def installability_errors(profile):
    """What Chromium's own check says keeps the open page from being installed, through the DevTools protocol."""
    async def ask():
        async with websockets.connect(devtools_page(profile), max_size=None) as ws:
            await ws.send(json.dumps({"id": 1, "method": "Page.getInstallabilityErrors"}))
            while True:
                reply = json.loads(await asyncio.wait_for(ws.recv(), 20))
                if reply.get("id") == 1:
                    return reply

    reply = asyncio.run(ask())
    if "error" in reply:
        return ["the check failed: %s" % reply["error"].get("message")]
    return [e.get("errorId", "?") for e in reply.get("result", {}).get("installabilityErrors", [])]


def open_emulated(profile, url, commands):
    """Sets the browser's blank page up through the DevTools protocol (a phone's screen, a slow link), then loads
    the game there; the emulation lasts until the case is over."""
    async def go():
        async with websockets.connect(devtools_page(profile), max_size=None) as ws:
            for n, (method, params) in enumerate(commands + [("Page.navigate", {"url": url})], 1):
                await ws.send(json.dumps({"id": n, "method": method, "params": params}))
                while json.loads(await asyncio.wait_for(ws.recv(), 20)).get("id") != n:
                    pass
            # The emulation lasts while this connection does: held until the page has reported.
            await asyncio.get_running_loop().run_in_executor(None, case_done.wait, 400)
    asyncio.run(go())


case_done = threading.Event()


def phone_screen(ratio):
    """The DevTools protocol's commands for a phone held upright: its CSS size, pixel ratio and touch screen."""
    return [("Emulation.setDeviceMetricsOverride", {"width": PHONE[0], "height": PHONE[1], "deviceScaleFactor": ratio,
                                                    "mobile": True}),
            ("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})]


class Finger:
    """Touches on the page through the DevTools protocol, as a phone's screen sends them."""

    def __init__(self, profile, ratio):
        self.ratio = ratio
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_forever, daemon=True)
        self.thread.start()
        url = devtools_page(profile)

        async def connect():
            return await websockets.connect(url, max_size=None)
        self.ws = self.call(connect())
        self.id = 0
        self.call(self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1}))

    def call(self, coroutine):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(30)

    async def send(self, method, params):
        self.id += 1
        n = self.id
        await self.ws.send(json.dumps({"id": n, "method": method, "params": params}))
        while True:
            reply = json.loads(await self.ws.recv())
            if reply.get("id") == n:
                return reply

    def tap(self, x, y):
        try:
            down = self.call(self.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                                                    "touchPoints": [{"x": x, "y": y}]}))
            time.sleep(0.05)
            up = self.call(self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []}))
            return "error" not in down and "error" not in up
        except (OSError, asyncio.TimeoutError, websockets.WebSocketException):
            return False

    def turn(self, wide):
        """The phone on its side (915 by 412) or upright again, as the screen's size and orientation say."""
        width, height = (PHONE[1], PHONE[0]) if wide else PHONE
        orientation = {"type": "landscapePrimary", "angle": 90} if wide else {"type": "portraitPrimary", "angle": 0}
        try:
            reply = self.call(self.send("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": self.ratio, "mobile": True,
                "screenOrientation": orientation}))
            return "error" not in reply
        except (OSError, asyncio.TimeoutError, websockets.WebSocketException):
            return False

    def close(self):
        try:
            self.call(self.ws.close())
        except (OSError, asyncio.TimeoutError, websockets.WebSocketException):
            pass
        self.loop.call_soon_threadsafe(self.loop.stop)


def run_case(server, browser, case, timeout):
    """Opens the page for one case and returns the driver's report (None when none came)."""
    mode, ratio, window = CASES[case]
    url = "http://127.0.0.1:%d/test.html?case=%s&seed=3" % (server.server_address[1], mode)
    profile = tempfile.mkdtemp(prefix="browser-test-")
    args = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--disable-extensions", "--mute-audio", "--window-size=%d,%d" % window,
            "--force-device-scale-factor=%s" % ratio,
            "--user-data-dir=" + profile,
            "--remote-debugging-port=0", "about:blank" if window == PHONE and websockets else url]
    count = len(server.reports)
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    server.session = proc.pid
    server.marks = {}
    server.offline = False
    server.gzip = case.endswith("-gzip")
    emulation = None
    if window == PHONE and websockets:
        commands = phone_screen(ratio)
        if mode == "slow":
            commands += [("Network.enable", {}), ("Network.emulateNetworkConditions", SLOW_LINK)]
        case_done.clear()
        emulation = threading.Thread(target=open_emulated, args=(profile, url, commands), daemon=True)
        emulation.start()
    if mode == "match" and websockets:
        server.finger = Finger(profile, ratio)
    try:
        with server.arrived:
            server.arrived.wait_for(lambda: len(server.reports) > count, timeout=300 if mode == "match" else timeout)
        if case == "offline" and len(server.reports) > count:
            # The page that came with no network, its worker in charge: installable as it stands.
            try:
                server.reports[count]["installability"] = installability_errors(profile) if websockets else [
                    "python3-websockets is not installed"]
            except (OSError, ValueError, asyncio.TimeoutError) as e:
                server.reports[count]["installability"] = ["no answer from the browser: %s" % e]
    finally:
        if server.finger:
            server.finger.close()
            server.finger = None
        case_done.set()
        if emulation:
            emulation.join(timeout=10)
        # Only the browser this test started: its own process group.
        try:
            os.killpg(proc.pid, 15)
        except ProcessLookupError:
            pass
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, 9)
            proc.wait()
        shutil.rmtree(profile, ignore_errors=True)
    if len(server.reports) <= count:
        return None
    report = server.reports[count]
    # Share of one core over each still moment the driver marked.
    for name in ("idleHome", "idleRoll"):
        start, end = server.marks.get(name + "-start"), server.marks.get(name + "-end")
        seconds = report.get(name + "Seconds")
        if start is not None and end is not None and seconds:
            report[name + "Cpu"] = 100.0 * (end - start) / seconds
    return report


def decode_png(data):
    """Width, height and RGBA rows of an 8-bit RGBA or RGB PNG, as the canvas writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, kind = 8, b"", 0, 0, 6
    while pos < len(data):
        size, tag = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + size]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and kind in (2, 6) and interlace == 0, "unexpected PNG format"
        elif tag == b"IDAT":
            idat += chunk
        pos += 12 + size
    bpp = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else bytes(v for j in range(width) for v in (*line[3 * j:3 * j + 3], 255)))
        prev = line
    return width, height, rows


# The seats' main colours and the ring's white cells: a drawn board shows them all.
BOARD_COLOURS = {"yellow": (0xF9, 0xC2, 0x1A), "blue": (0x1E, 0x88, 0xE5), "red": (0xE5, 0x39, 0x35),
                 "green": (0x43, 0xA0, 0x47), "white": (0xFF, 0xFF, 0xFF)}


def colour_shares(png):
    width, height, rows = decode_png(png)
    counts = dict.fromkeys(BOARD_COLOURS, 0)
    for row in rows[::2]:
        for x in range(0, width * 4, 8):
            r, g, b = row[x], row[x + 1], row[x + 2]
            for name, (cr, cg, cb) in BOARD_COLOURS.items():
                if abs(r - cr) + abs(g - cg) + abs(b - cb) <= 24:
                    counts[name] += 1
    total = ((height + 1) // 2) * ((width + 1) // 2)
    return {name: n / total for name, n in counts.items()}


def check_play(case, report, problems):
    before, after = report.get("before") or {}, report.get("after") or {}
    width, height, css_width, css_height, ratio = report.get("canvas") or (0, 0, 0, 0, 0)
    ratio = min(ratio, 2)  # the page draws at most two pixels per CSS pixel
    if abs(width - css_width * ratio) > 1 or abs(height - css_height * ratio) > 1:
        problems.append("%s: the canvas has %dx%d pixels for %dx%d CSS pixels at ratio %s"
                        % (case, width, height, css_width, css_height, ratio))
    if CASES[case][2] == PHONE:
        viewport = report.get("viewport") or [0, 0]
        if viewport[1] <= viewport[0]:
            problems.append("%s: the page is not upright: %s" % (case, viewport))
        if report.get("cellCss", 0) < PHONE_CELL_CSS:
            problems.append("%s: a cell of the board is %.1f CSS px, under %d" % (case, report.get("cellCss", 0),
                                                                                 PHONE_CELL_CSS))
    for idle in ("idleHome", "idleRoll"):
        frames = (report.get(idle) or {}).get("frame", {}).get("frames", 0)
        # A page left alone comes to rest: its pulses hold still and the page sleeps until something is due (the
        # game's once-a-second tick, a timer) or input comes; a few frames in 3 s.
        if frames > 15:
            problems.append("%s: %d frames in 3 s of %s at rest" % (case, frames, idle))
    if not report.get("escapeClosed"):
        problems.append("%s: Escape did not close the pop-up" % case)
    if not report.get("nameFocus") or not report.get("nameKept"):
        problems.append("%s: a name typed in the table setup was not taken (focus %s, kept %s)"
                        % (case, report.get("nameFocus"), report.get("nameKept")))
    seen = report.get("statusSeen") or []
    if any("Downloading" in s for s in seen) or not any(s.endswith(" %") for s in seen):
        problems.append("%s: the loading line showed %s, not the game's own percentage" % (case, seen[:6]))
    if not report.get("backGesture"):
        problems.append("%s: the back gesture did not close the pop-up and then ask to pause" % case)
    if report.get("soundsDecoded", 0) < 1:
        problems.append("%s: no sound was decoded" % case)
    if report.get("musicSeconds", 0) < 40:
        problems.append("%s: the music was not decoded (longest clip %.1f s)" % (case, report.get("musicSeconds", 0)))
    # Fetched on its own once the game is up, never among the start's files.
    start_done = max([end for _, end in report.get("downloads") or []] or [0])
    if report.get("musicFetchMs", -1) < 0:
        problems.append("%s: the page never fetched its music file" % case)
    elif report["musicFetchMs"] < start_done:
        problems.append("%s: the music was fetched at %.0f ms, before the start's files were in (%d ms)"
                        % (case, report["musicFetchMs"], start_done))
    if report.get("title") != "Ludo":
        problems.append("%s: page title is %r" % (case, report.get("title")))
    if report.get("view") != "GameView":
        problems.append("%s: the page says the top view is %r, not the game view" % (case, report.get("view")))
    if not before.get("canRollDice"):
        problems.append("%s: the die never waited for a roll" % case)
    if after.get("lastFace") != 5 or not any(p.get("highlighted") for p in after.get("pieces", [])):
        problems.append("%s: the tap on the die rolled nothing: %s" % (case, json.dumps(after)[:300]))
    png = base64.b64decode(report.get("png", "").split(",", 1)[-1] or b"")
    if not png:
        problems.append("%s: no picture of the canvas" % case)
        return None
    shares = colour_shares(png)
    for name, share in shares.items():
        if share < 0.01:
            problems.append("%s: the board's %s covers only %.2f %% of the canvas" % (case, name, share * 100))
    return png


def check_storage(case, report, problems):
    if report.get("view") != "HomeView":
        problems.append("%s: the game did not reach its home view (%r)" % (case, report.get("view")))
    items = dict(report.get("items") or [])
    if case == "storage-missing" and not report.get("noticeFaded"):
        problems.append("storage-missing: the notice never faded")
    if case in ("storage-missing", "storage-full"):
        if "will not be kept" not in (report.get("noticeSeen") or report.get("notice", "")):
            problems.append("%s: the page did not say that settings will not be kept" % case)
    if case == "storage-corrupt":
        stored = items.get("ludo/prefs.json", "")
        try:
            ok = isinstance(json.loads(stored), dict)
        except ValueError:
            ok = False
        if not ok:
            problems.append("storage-corrupt: the damaged settings were not replaced by sound ones: %r" % stored)
        if not any(k.startswith("ludo/prefs.json.corrupt-") for k in items):
            problems.append("storage-corrupt: the damaged settings were not kept aside")
        if report.get("notice"):
            problems.append("storage-corrupt: a working storage was reported as unusable")


def check_offline(report, problems):
    if report.get("mode") != "offline-visit":
        problems.append("offline: the report came from %r, not from the visit with no network" % report.get("mode"))
    if report.get("installability"):
        problems.append("offline: Chromium would not install the page: %s" % ", ".join(report["installability"]))
    if report.get("musicSeconds", 0) < 40:
        problems.append("offline: the music did not come from the worker's cache (longest clip %.1f s)"
                        % report.get("musicSeconds", 0))
    if report.get("view") != "HomeView" or not report.get("controlled"):
        problems.append("offline: with no network the page reached %r (served by the worker: %s)"
                        % (report.get("view"), report.get("controlled")))


def check_reload(report, problems):
    if report.get("mode") != "reload-continue":
        problems.append("reload: the report came from %r, not from the reloaded page" % report.get("mode"))
    expected, board = report.get("expected") or [], report.get("board") or []
    if not expected or board != expected:
        problems.append("reload: Continue after the reload shows %s, not the board left %s" % (board, expected))
    if not any(step > 0 for _, step in expected):
        problems.append("reload: no piece had moved before the reload: %s" % expected)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--screenshot", help="where to write the picture of the board")
    parser.add_argument("--phone-screenshot", help="where to write the picture of the board upright on the phone")
    parser.add_argument("--browser", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--cases", help="comma-separated cases to run (default: all)")
    args = parser.parse_args()
    for name in ("index.html", "ludo.js", "ludo.wasm", "ludo.data"):
        if not os.path.isfile(os.path.join(args.build, name)):
            print("browser test: %s is missing from %s (run make web)" % (name, args.build), file=sys.stderr)
            return 1

    server = Server(os.path.abspath(args.build))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    problems, figures = [], {}
    try:
        for case in args.cases.split(",") if args.cases else CASES:
            if CASES[case][2] == PHONE and not websockets:
                problems.append("%s: the phone's screen needs the DevTools protocol (python3-websockets)" % case)
                continue
            report = run_case(server, args.browser, case, args.timeout)
            if report is None:
                problems.append("%s: the page sent no report within %.0f s" % (case, args.timeout))
                continue
            if report.get("error"):
                problems.append("%s: %s (view %r)" % (case, report["error"], report.get("view")))
                continue
            figures[case] = {k: round(report.get(k, 0)) for k in ("runtimeMs", "homeViewMs", "homeViewFrame", "homeMs")}
            figures[case]["downloads"] = report.get("downloads")
            figures[case]["startFrames"] = report.get("startFrames")
            if case.startswith("play"):
                figures[case]["frames"] = report.get("frames")
                figures[case]["idleHome"] = report.get("idleHome")
                figures[case]["idleRoll"] = report.get("idleRoll")
                figures[case]["cellCss"] = round(report.get("cellCss", 0), 1)
                for idle in ("idleHomeCpu", "idleRollCpu"):
                    if idle in report:
                        figures[case][idle] = round(report[idle], 1)
                png = check_play(case, report, problems)
                out = {"play": args.screenshot, "play-phone": args.phone_screenshot}.get(case)
                if png and out:
                    with open(out, "wb") as f:
                        f.write(png)
            elif case == "reload":
                check_reload(report, problems)
            elif case == "offline":
                figures[case]["installability"] = report.get("installability")
                check_offline(report, problems)
            elif case == "match-phone":
                figures[case].update({k: report.get(k) for k in ("rolls", "moves", "touches", "homeByColor")})
                home = report.get("homeByColor") or {}
                if sorted(home.values())[-1:] != [4]:
                    problems.append("match-phone: the match did not end with a seat home: %s" % home)
                if not report.get("moves"):
                    problems.append("match-phone: the person never moved a piece by touch")
                turns = report.get("turns") or []
                figures[case]["turns"] = turns
                if [t.get("wide") for t in turns] != [True, False] or not all(t.get("same") for t in turns):
                    problems.append("match-phone: turning the phone mid-match lost or changed something: %s" % turns)
            elif case.startswith("slow-phone"):
                pass  # a figure only: when the home view was tappable over the slow link, served plain and gzip
            elif case == "no-wasm":
                if "WebAssembly" not in report.get("status", ""):
                    problems.append("no-wasm: the page did not say why the game cannot run: %r" % report.get("status"))
            else:
                check_storage(case, report, problems)
    finally:
        server.shutdown()
    print("browser test figures: " + json.dumps(figures))
    for p in problems:
        print("browser test: " + p, file=sys.stderr)
    print("browser test: " + ("FAILED" if problems else "passed"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
