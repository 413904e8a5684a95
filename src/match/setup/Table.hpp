#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/GameData.hpp"
#include "match/model/RuleSet.hpp"

namespace match {

enum class SeatPlayer { Person, Computer };
enum class Level { Easy, Normal, Hard, Expert };
inline constexpr int LevelCount = 4;

std::string_view LevelName(Level level);  // "Easy", "Normal", "Hard", "Expert"
// The policy a computer of `level` plays by, as records and dumps name it: "easy", "normal", "hard", "expert".
std::string PolicyName(Level level);
// Any case; none for anything else.
std::optional<Level> LevelFromName(std::string_view name);

struct Seat {
    ColorEnum color = ColorEnum::Yellow;
    SeatPlayer player = SeatPlayer::Person;
    Level level = Level::Normal;  // kept for a person too, so switching back to the computer remembers it
    std::string name;             // empty: the default name of the seat
    int avatar = -1;              // a person's avatar (ui::Avatars); -1: the seat's own, by its colour
    bool operator==(const Seat&) const = default;
};

// Who sits at the board: 2 to 4 seats in turn order (colour order), and the rule switches by name.
class Table {
public:
    static constexpr size_t MinSeats = 2;
    static constexpr size_t MaxSeats = 4;
    // Characters of a name, as a name field takes them and a room's server keeps them.
    static constexpr size_t MaxNameLength = 16;

    std::vector<Seat> seats;
    model::RuleSet rules;
    bool allowUndo = true;  // at a table with a person, a person's move can be taken back
    bool hints = true;      // a person may ask which move the expert computer would play

    // Four seats, all people: the table of a fresh data folder.
    static Table Seed();
    // `count` seats of people with the default colours: two sit opposite (Yellow and Red).
    static Table WithSeats(size_t count);
    // The colours `count` seats take unless told otherwise.
    static std::vector<ColorEnum> DefaultColors(size_t count);

    // Makes any table sound: seat count within range, each colour once, two seats opposite, turn order,
    // names cut. Returns what it had to change, one short phrase each; empty when it was sound.
    std::vector<std::string> Mend();

    // What the table and the board both call a seat: a person's own name, else their colour ("Red"), since at
    // a shared screen the colour is what players know each other by; a computer by colour and level
    // ("Red · Hard").
    std::string SeatName(size_t seat) const;
    std::string CallName(size_t seat) const { return SeatName(seat); }
    // The avatar a seat shows, 0 to ui::Avatars::Count - 1: the one chosen, else one by the seat's colour.
    int AvatarOf(size_t seat) const;
    // A match record keeps no avatars: each seat whose colour `other` seats with the same player and name takes
    // that seat's avatar.
    void TakeAvatarsFrom(const Table& other);
    // The name a player meets when `seat` wins: "You win!" for the only person against computers.
    std::string WinnerLine(size_t seat) const;
    // One line for the home view: "4 players", "You vs 3 computers".
    std::string Summary() const;
    // "yellow=person,red=hard": the --table form, also written by the script dump.
    std::string Describe() const;

    // The same table with `count` seats: every seat that stays keeps its colour, player and name; a new seat
    // is a computer at `newLevel` on a free colour (the count's default colours first); going down, computers
    // leave first. Two seats still sit opposite.
    Table WithSeatCount(size_t count, Level newLevel) const;

    std::optional<size_t> SeatOf(ColorEnum color) const;
    size_t People() const;
    size_t Computers() const;

    // A name cut to MaxNameLength characters; control, direction-override and zero-width characters and invalid
    // UTF-8 dropped.
    static std::string CutName(std::string_view name);
    static ColorEnum Opposite(ColorEnum color);

    bool operator==(const Table&) const = default;
};

}  // namespace match
