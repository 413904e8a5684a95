#!/bin/sh
# Makes the pictures in docs/ with the game itself: ludo --headless plays a script and writes PNGs.
#   docs/shots/make-shots.sh [LUDO]      (run from anywhere; LUDO defaults to build/src/app/ludo)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
ludo=${1:-$root/build/src/app/ludo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

# Brings a piece of each seat out with a six and moves it; `n` rounds.
opening() {
    for i in $(seq "$1"); do
        printf 'roll 6\nkey space\nsettle\nkey enter\nsettle\nroll %s\nkey space\nsettle\nkey enter\nsettle\n' $((i % 5 + 1))
    done
}

{
    printf 'wait 4\nscreenshot docs/home.png\ntap TableBtn\nwait 1\nscreenshot docs/table-setup.png\n'
} > "$work/home.script"
"$ludo" --headless --seed 3 --data-dir "$work/home" --script "$work/home.script"

{
    printf 'wait 4\ntap StartBtn\nwait 2.5\n'
    opening 6
    # The last move lands: its trail is fresh on the board.
    printf 'roll 5\nkey space\nsettle\nkey enter\nsettle\nscreenshot docs/board.png\n'
} > "$work/board.script"
"$ludo" --headless --seed 3 --data-dir "$work/board" --script "$work/board.script"

# Two seats opposite each other: only their corners are used, and the yard of the seat to roll glows.
printf 'wait 4\ntap StartBtn\nwait 2.5\nscreenshot docs/two-seats.png\n' > "$work/two.script"
"$ludo" --headless --seed 3 --data-dir "$work/two" --table yellow=person,red=person --script "$work/two.script"

{
    printf 'wait 4\ntap SettingBtn\nwait 1\ntap MarksBtn\nkey escape\nwait 1\ntap StartBtn\nwait 2.5\n'
    opening 6
    printf 'screenshot docs/colour-blind.png\n'
} > "$work/marks.script"
"$ludo" --headless --seed 3 --data-dir "$work/marks" --script "$work/marks.script"

# A whole match with the keyboard at the Instant speed, up to the result pop-up. With this seed the match ends
# on the 777th key, so the picture catches the celebration.
{
    printf 'wait 4\ntap SettingBtn\nwait 1\ntap SpeedBtn\ntap SpeedBtn\nkey escape\nwait 1\ntap StartBtn\nwait 2.5\n'
    for i in $(seq 777); do printf 'settle\nkey enter\n'; done
    printf 'settle\nwait 0.5\nscreenshot docs/result.png\n'
} > "$work/result.script"
"$ludo" --headless --seed 7 --data-dir "$work/result" --script "$work/result.script"

# Upright, as on a phone held in the hand (412 by 915): the same views laid out for a tall screen.
phone="--windowed 412x915"
printf 'wait 4\nscreenshot docs/portrait-home.png\ntap TableBtn\nwait 1\nscreenshot docs/portrait-table.png\n' \
    > "$work/portrait-home.script"
# shellcheck disable=SC2086
"$ludo" --headless $phone --seed 3 --data-dir "$work/portrait-home" --script "$work/portrait-home.script"
{
    printf 'wait 4\ntap StartBtn\nwait 2.5\n'
    opening 6
    printf 'roll 5\nkey space\nsettle\nkey enter\nsettle\nscreenshot docs/portrait-board.png\n'
} > "$work/portrait-board.script"
# shellcheck disable=SC2086
"$ludo" --headless $phone --seed 3 --data-dir "$work/portrait-board" --script "$work/portrait-board.script"
sed 's|docs/result.png|docs/portrait-result.png|' "$work/result.script" > "$work/portrait-result.script"
# shellcheck disable=SC2086
"$ludo" --headless $phone --seed 7 --data-dir "$work/portrait-result" --script "$work/portrait-result.script"
