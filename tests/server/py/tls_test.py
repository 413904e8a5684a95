"""ludo-server with --tls-cert and --tls-key: /health over https and a room over wss, with a certificate made for
the test; a plain client is refused."""
import asyncio
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import urllib.request

try:
    import websockets
except ImportError:
    print("python3-websockets is not installed: skipped")
    sys.exit(77)

from ludo_client import Server


async def main():
    if not shutil.which("openssl"):
        print("no openssl command: skipped")
        sys.exit(77)
    keys = tempfile.mkdtemp(prefix="ludo-tls-test-")
    cert, key = os.path.join(keys, "cert.pem"), os.path.join(keys, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                    "/CN=127.0.0.1", "-keyout", key, "-out", cert], check=True, capture_output=True)
    server = Server(sys.argv[1], extra=["--tls-cert", cert, "--tls-key", key]).start()
    try:
        trust = ssl.create_default_context(cafile=cert)
        trust.check_hostname = False
        with urllib.request.urlopen(f"https://127.0.0.1:{server.port}/health", context=trust, timeout=10) as r:
            assert json.loads(r.read())["status"] == "ok"
        url = f"wss://127.0.0.1:{server.port}/play"
        async with websockets.connect(url, ssl=trust) as ws:
            await ws.send(json.dumps({"v": 1, "type": "create", "seats": [{"color": "yellow"},
                                      {"color": "red", "player": "computer"}], "computerDelayMs": 0}))
            joined = json.loads(await asyncio.wait_for(ws.recv(), 10))
            assert joined["type"] == "joined" and len(joined["token"]) == 32, joined
        try:
            await websockets.connect(f"ws://127.0.0.1:{server.port}/play", open_timeout=5)
            raise AssertionError("a plain connection was served on the TLS port")
        except (websockets.InvalidHandshake, websockets.ConnectionClosed, OSError, asyncio.TimeoutError):
            pass
        assert server.stop() == 0
    finally:
        if server.proc.poll() is None:
            server.kill()
        server.remove()
        shutil.rmtree(keys, ignore_errors=True)
    print("https and wss served with the given certificate")


if __name__ == "__main__":
    asyncio.run(main())
