#!/bin/sh
# Makes the pictures in docs/ with the game itself: ludo --headless plays a script and writes PNGs.
#   docs/shots/make-shots.sh [LUDO]      (run from anywhere; LUDO defaults to build/src/app/ludo)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
ludo=${1:-$root/build/src/app/ludo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

# A data folder where every pick is the script's own: moving alone off.
picks() {
    mkdir -p "$work/$1"
    printf '{"version": 1, "ints": {}, "floats": {}, "strings": {"AutoMove": "False"}}\n' > "$work/$1/prefs.json"
}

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
picks board
"$ludo" --headless --seed 3 --data-dir "$work/board" --script "$work/board.script"

# Two seats opposite each other: only their corners are used, and the yard of the seat to roll glows.
printf 'wait 4\ntap StartBtn\nwait 2.5\nscreenshot docs/two-seats.png\n' > "$work/two.script"
"$ludo" --headless --seed 3 --data-dir "$work/two" --table yellow=person,red=person --script "$work/two.script"

{
    printf 'wait 4\ntap SettingBtn\nwait 1\ntap MarksBtn\nkey escape\nwait 1\ntap StartBtn\nwait 2.5\n'
    opening 6
    printf 'screenshot docs/colour-blind.png\n'
} > "$work/marks.script"
picks marks
"$ludo" --headless --seed 3 --data-dir "$work/marks" --script "$work/marks.script"

# After a six with pieces to choose, the line says the move comes first (moving alone switched off here, so the
# four pieces in the yard wait for a pick).
picks lines
printf 'wait 4\ntap StartBtn\nwait 2.5\nroll 6\nkey space\nwait 1\nscreenshot docs/six-line.png\n' > "$work/six.script"
"$ludo" --headless --seed 3 --data-dir "$work/lines" --script "$work/six.script"

# One person against three computers, named by colour and level; while they play, SKIP takes the person to
# their next turn.
printf 'wait 4\ntap StartBtn\nwait 2.5\nroll 2\ntap Dice\nwait 1.6\nscreenshot docs/computers.png\n' > "$work/computers.script"
"$ludo" --headless --seed 3 --data-dir "$work/computers" --table yellow=person,blue=easy,red=normal,green=hard \
    --script "$work/computers.script"

# A whole match with the keyboard at the Instant speed, up to the result pop-up. With this seed the match ends
# on the 777th key, so the picture catches the celebration.
{
    printf 'wait 4\ntap SettingBtn\nwait 1\ntap SpeedBtn\ntap SpeedBtn\nkey escape\nwait 1\ntap StartBtn\nwait 2.5\n'
    for i in $(seq 777); do printf 'settle\nkey enter\n'; done
    printf 'settle\nwait 0.5\nscreenshot docs/result.png\n'
} > "$work/result.script"
picks result
"$ludo" --headless --seed 7 --data-dir "$work/result" --script "$work/result.script"

# Playing for places, one named person against three computers at the Instant speed: the result lists every
# place with each seat's captures, sixes and pieces home. With this seed the match ends within the keys given.
{
    printf 'wait 4\ntap SettingBtn\nwait 1\ntap SpeedBtn\ntap SpeedBtn\nkey escape\nwait 1\ntap StartBtn\nwait 2.5\n'
    for i in $(seq 1500); do printf 'settle\nkey enter\n'; done
    printf 'settle\nwait 0.5\nscreenshot docs/result-places.png\n'
} > "$work/places.script"
mkdir -p "$work/places"
printf '%s\n' '{"version": 1, "ints": {"TableSeats": 4}, "floats": {}, "strings": {"AutoMove": "False",' \
    '"TableRules": "play-for-places", "TableSeat1Name": "Ada", "TableSeat2Player": "Computer",' \
    '"TableSeat2Level": "easy", "TableSeat3Player": "Computer", "TableSeat3Level": "normal",' \
    '"TableSeat4Player": "Computer", "TableSeat4Level": "hard"}}' > "$work/places/prefs.json"
"$ludo" --headless --seed 7 --data-dir "$work/places" --script "$work/places.script"
# The same data folder again: Ada's record of that match, in the players' statistics on the home view.
printf 'wait 4\ntap StatsBtn\nwait 1\nscreenshot docs/statistics.png\n' > "$work/stats.script"
"$ludo" --headless --seed 7 --data-dir "$work/places" --script "$work/stats.script"

# Names typed into the table setup and avatars tapped round: three people and a computer, the second person still
# typing; then the board with the names and avatars on the seat panels.
names() {
    p=Canvas/PopLayer/TablePop/Panel
    printf 'wait 4\ntap TableBtn\nwait 1\n'
    printf 'tap %s/Seat1/NameBtn\ntype Zoë\nkey enter\ntap %s/Seat1/AvatarBtn\ntap %s/Seat1/AvatarBtn\n' $p $p $p
    printf 'tap %s/Seat3/WhoBtn\ntap %s/Seat3/LevelBtn\n' $p $p
    printf 'tap %s/Seat4/NameBtn\ntype Ravi\nkey enter\ntap %s/Seat4/AvatarBtn\n' $p $p
    printf 'tap %s/Seat4/AvatarBtn\ntap %s/Seat4/AvatarBtn\ntap %s/Seat4/AvatarBtn\n' $p $p $p
    printf 'tap %s/Seat2/NameBtn\ntype Мила\nkey left\nwait 1\nscreenshot %s\n' $p "$1"
    printf 'key enter\ntap %s/TableStartBtn\nwait 3\nscreenshot %s\n' $p "$2"
}
names docs/table-names.png docs/names-board.png > "$work/names.script"
"$ludo" --headless --seed 3 --data-dir "$work/names" --script "$work/names.script"

# Upright, as on a phone held in the hand (412 by 915): the same views laid out for a tall screen.
phone="--windowed 412x915"
names docs/portrait-table-names.png docs/portrait-names-board.png > "$work/portrait-names.script"
"$ludo" --headless $phone --seed 3 --data-dir "$work/portrait-names" --script "$work/portrait-names.script"
printf 'wait 4\nscreenshot docs/portrait-home.png\ntap TableBtn\nwait 1\nscreenshot docs/portrait-table.png\n' \
    > "$work/portrait-home.script"
# shellcheck disable=SC2086
"$ludo" --headless $phone --seed 3 --data-dir "$work/portrait-home" --script "$work/portrait-home.script"
{
    printf 'wait 4\ntap StartBtn\nwait 2.5\n'
    opening 6
    printf 'roll 5\nkey space\nsettle\nkey enter\nsettle\nscreenshot docs/portrait-board.png\n'
} > "$work/portrait-board.script"
picks portrait-board
# shellcheck disable=SC2086
"$ludo" --headless $phone --seed 3 --data-dir "$work/portrait-board" --script "$work/portrait-board.script"
sed 's|docs/result.png|docs/portrait-result.png|' "$work/result.script" > "$work/portrait-result.script"
picks portrait-result
# shellcheck disable=SC2086
"$ludo" --headless $phone --seed 7 --data-dir "$work/portrait-result" --script "$work/portrait-result.script"

# The hint: after the opening, a roll with several moves and H; the expert's move is ringed with the cell it
# lands on, and the line near the die says why.
{
    printf 'wait 4\ntap StartBtn\nwait 2.5\n'
    opening 6
    printf 'roll 6\nkey space\nsettle\nkey h\nwait 0.3\nscreenshot docs/hint.png\n'
} > "$work/hint.script"
picks hint
"$ludo" --headless --seed 3 --data-dir "$work/hint" --script "$work/hint.script"

# The review in the result pop-up: four computers at the Instant speed play a whole match, then REVIEW; the
# chances after every turn are worked out in slices of the frames, here to the end, and the three turns that
# changed most are marked.
printf 'wait 4\ntap StartBtn\nwait 400\ntap ReviewBtn\nwait 120\nscreenshot docs/review-in-game.png\n' \
    > "$work/review.script"
mkdir -p "$work/review"
printf '{"version": 1, "ints": {}, "floats": {}, "strings": {"AnimSpeed": "Instant"}}\n' > "$work/review/prefs.json"
"$ludo" --headless --seed 3 --data-dir "$work/review" --table yellow=normal,blue=hard,red=easy,green=expert \
    --script "$work/review.script"

# The looks on sale for gold: the settings show a board theme not owned yet with its price and BUY.
printf 'wait 4\ntap SettingBtn\nwait 1\ntap BoardRow/Next\nwait 0.5\nscreenshot docs/looks-settings.png\n' \
    > "$work/looks.script"
"$ludo" --headless --seed 3 --data-dir "$work/looks" --script "$work/looks.script"
# Each bought theme with a bought dice design, a piece of each seat out and a roll of 5 on the die.
for look in slate:onyx walnut:gilded; do
    board=${look%%:*} dice=${look##*:}
    mkdir -p "$work/theme-$board"
    printf '{"version": 1, "ints": {}, "floats": {}, "strings": {"AutoMove": "False", "BoardTheme": "%s", "OwnedBoardThemes": "%s", "DiceDesign": "%s", "OwnedDiceDesigns": "%s"}}\n' \
        "$board" "$board" "$dice" "$dice" > "$work/theme-$board/prefs.json"
    {
        printf 'wait 4\ntap StartBtn\nwait 2.5\n'
        opening 6
        printf 'roll 5\nkey space\nwait 1\nscreenshot docs/theme-%s.png\n' "$board"
    } > "$work/theme-$board.script"
    "$ludo" --headless --seed 3 --data-dir "$work/theme-$board" --script "$work/theme-$board.script"
done
