#!/usr/bin/env bash
# The browser test: builds build-web-test/ (the page with test hooks) and plays the opening of a match in headless Chromium. It needs the
# WebAssembly compiler and Chromium; without them it says so and passes, so that `make test` runs anywhere.
#   scripts/test-web.sh [SCREENSHOT.png]   (default build-web-test/board.png)
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcc >/dev/null 2>&1 || missing+=(emscripten)
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Skipping the browser test: ${missing[*]} not installed (apt-get install emscripten node-acorn chromium)."
    exit 0
fi
# A build of its own: the shipped page has none of the hooks the test drives it with.
make --no-print-directory web-test-build
python3 tests/web/browser_test.py build-web-test --screenshot "${1:-build-web-test/board.png}"
