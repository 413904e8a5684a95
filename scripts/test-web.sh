#!/usr/bin/env bash
# The browser test: builds build-web-test/ (the page with the test's hooks) and plays in headless Chromium, wide
# and upright. It needs the WebAssembly compiler and Chromium, which `make test` installs (scripts/setup.sh
# --test); it fails without them and is skipped only when LUDO_SKIP_BROWSER_TEST=1.
#   [JOBS=N] scripts/test-web.sh [SCREENSHOT.png]   (default build-web-test/board.png)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${LUDO_SKIP_BROWSER_TEST:-0}" = 1 ]; then
    echo "Skipping the browser test: LUDO_SKIP_BROWSER_TEST=1."
    exit 0
fi
missing=()
command -v emcc >/dev/null 2>&1 || missing+=(emscripten)
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
# The system's Python, where the set-up installs its modules (another python3 may come first on the PATH).
python=$(command -v /usr/bin/python3 || command -v python3 || true)
[ -n "$python" ] || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
    echo "The browser test needs ${missing[*]}: run scripts/setup.sh --test (or set LUDO_SKIP_BROWSER_TEST=1)." >&2
    exit 1
fi
# A build of its own: the shipped page has none of the hooks the test drives it with.
# As many compile jobs as the rest of `make test` (JOBS), else one per core.
make --no-print-directory web-test-build JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
"$python" tests/web/browser_test.py build-web-test --screenshot "${1:-build-web-test/board.png}"
