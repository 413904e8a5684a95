#!/usr/bin/env bash
# What a player downloads to play in the browser: each file as served and compressed.
set -euo pipefail
dir=${1:-build-web}
total=0 total_gz=0 total_br=0
printf '%-12s %10s %10s %10s\n' file bytes gzip brotli
for f in index.html ludo.js ludo.wasm ludo.data; do
    [ -f "$dir/$f" ] || { echo "missing: $dir/$f" >&2; exit 1; }
    size=$(stat -c %s "$dir/$f")
    gz=$(gzip -9 -c "$dir/$f" | wc -c)
    if command -v brotli >/dev/null 2>&1; then br=$(brotli -c -q 11 "$dir/$f" | wc -c); else br=0; fi
    printf '%-12s %10d %10d %10s\n' "$f" "$size" "$gz" "$([ "$br" -gt 0 ] && echo "$br" || echo -)"
    total=$((total + size)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '%-12s %10d %10d %10s\n' total "$total" "$total_gz" "$([ "$total_br" -gt 0 ] && echo "$total_br" || echo -)"
