#!/usr/bin/env bash
# What a player downloads to play in the browser: each file as served and compressed.
#   scripts/web-size.sh [BUILD]                 a table of the build's files (default build-web)
#   scripts/web-size.sh --update-docs [BUILD]   and writes its figures into README.md and docs/WEB.md, between
#                                               their "web-size" marks, with today's date
set -euo pipefail
update=0
if [ "${1:-}" = "--update-docs" ]; then
    update=1
    shift
fi
dir=${1:-build-web}
cd "$(dirname "$0")/.."

# The game's files first (their unhashed copies hold the same bytes), then the page's small ones.
files=(index.html ludo.js ludo.wasm ludo.data)
extras=(manifest.webmanifest sw.js)
icon=$(cd "$dir" && ls icon.*.png 2>/dev/null | head -n 1 || true)
[ -n "$icon" ] && extras+=("$icon")

total=0 total_gz=0 total_br=0 game=0 game_gz=0 music=0 music_gz=0
declare -A size gz
printf '%-22s %10s %10s %10s\n' file bytes gzip brotli
for f in "${files[@]}" "${extras[@]}"; do
    [ -f "$dir/$f" ] || { echo "missing: $dir/$f" >&2; exit 1; }
    size[$f]=$(stat -c %s "$dir/$f")
    gz[$f]=$(gzip -9 -c "$dir/$f" | wc -c)
    if command -v brotli >/dev/null 2>&1; then br=$(brotli -c -q 11 "$dir/$f" | wc -c); else br=0; fi
    printf '%-22s %10d %10d %10s\n' "$f" "${size[$f]}" "${gz[$f]}" "$([ "$br" -gt 0 ] && echo "$br" || echo -)"
    total=$((total + size[$f])) total_gz=$((total_gz + gz[$f])) total_br=$((total_br + br))
done
for f in "${files[@]}"; do game=$((game + size[$f])) game_gz=$((game_gz + gz[$f])); done
printf '%-22s %10d %10d %10s\n' total "$total" "$total_gz" "$([ "$total_br" -gt 0 ] && echo "$total_br" || echo -)"
# The music is fetched once the home view is up, apart from the start's files (music.<hash>.mp3).
music_file=$(cd "$dir" && ls music.*.mp3 2>/dev/null | head -n 1 || true)
if [ -n "$music_file" ]; then
    music=$(stat -c %s "$dir/$music_file")
    music_gz=$(gzip -9 -c "$dir/$music_file" | wc -c)
    printf '%-22s %10d %10d\n' "(after the start) $music_file" "$music" "$music_gz"
fi

[ "$update" = 1 ] || exit 0
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1000000 }'; }
kb() { awk -v b="$1" 'BEGIN { printf "%d kB", (b + 500) / 1000 }'; }
num() { printf "%'d" "$1"; }
today=$(date +%Y-%m-%d)
music_line=""
[ "$music" -gt 0 ] && music_line="; the music (MP3, $(kb "$music")) comes after the start, once the home view is up"
readme="templates and sounds), $(mb "$game") as built and $(mb "$game_gz") gzip-compressed, as a web server usually
sends it ($today, \`scripts/web-size.sh\`)$music_line."
table="| File | Bytes | gzip -9 |
|---|---|---|
| \`index.html\` | $(num "${size[index.html]}") | $(num "${gz[index.html]}") |
| \`ludo.<hash>.js\` | $(num "${size[ludo.js]}") | $(num "${gz[ludo.js]}") |
| \`ludo.<hash>.wasm\` | $(num "${size[ludo.wasm]}") | $(num "${gz[ludo.wasm]}") |
| \`ludo.<hash>.data\` (templates and sounds) | $(num "${size[ludo.data]}") | $(num "${gz[ludo.data]}") |"
small="" small_gz=""
for f in "${extras[@]}"; do
    small+="${small:+, }$(num "${size[$f]}")" small_gz+="${small_gz:+, }$(num "${gz[$f]}")"
done
table+="
| \`manifest.webmanifest\`, \`sw.js\`$([ -n "$icon" ] && echo ", \`icon.<hash>.png\`") | $small | $small_gz |
| total | $(mb "$total") | $(mb "$total_gz") (the four game files: $(mb "$game"), $(mb "$game_gz")) |$([ "$music" -gt 0 ] && printf '\n| `music.<hash>.mp3`, fetched after the start | %s | %s |' "$(num "$music")" "$(num "$music_gz")")

Measured on $today with \`scripts/web-size.sh --update-docs build-web\` (MinSizeRel)$music_line."

# Replaces what lies between the file's two marks.
put() {
    python3 - "$1" "$2" <<'EOF'
import sys
path, text = sys.argv[1], sys.argv[2]
begin, end = "<!-- web-size -->", "<!-- /web-size -->"
doc = open(path).read()
a, b = doc.find(begin), doc.find(end)
if a < 0 or b < a:
    sys.exit("%s: no %s ... %s marks" % (path, begin, end))
open(path, "w").write(doc[: a + len(begin)] + "\n" + text + "\n" + doc[b:])
EOF
}
put README.md "$readme"
put docs/WEB.md "$table"
echo "README.md and docs/WEB.md hold these figures now."
