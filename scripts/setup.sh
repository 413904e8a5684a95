#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
#   setup.sh          the desktop game and the room server (Boost.Asio and Beast headers, OpenSSL's libcrypto,
#                     hiredis)
#   setup.sh --test   and what its tests need (python3-websockets and Redis for the server's), the browser test's
#                     too (the WebAssembly compiler and Chromium) unless LUDO_SKIP_BROWSER_TEST=1
#   setup.sh --web    what the browser build needs (the WebAssembly compiler, the headers it shares and the
#                     MP3 encoder for the page's music)
set -euo pipefail

if [ "${1:-}" = "--web" ]; then
    packages=(build-essential cmake emscripten node-acorn nlohmann-json3-dev python3 lame)
else
    packages=(
        build-essential cmake pkg-config
        libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
        fonts-dejavu-core nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
        libboost-dev libssl-dev libhiredis-dev
    )
fi
if [ "${1:-}" = "--test" ]; then
    packages+=(xvfb xauth xdotool imagemagick desktop-file-utils python3 python3-websockets redis-server python3-redis)
    [ "${LUDO_SKIP_BROWSER_TEST:-0}" = 1 ] || packages+=(emscripten node-acorn chromium lame)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
