#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match {

struct ParsedRecord;

// One match as it was played: who sat where, the rules, the seed and every move in order. The state itself is
// never stored: it is rebuilt by replaying the moves, and `digest` names the state that replay must reach, so a
// record that was damaged or edited by hand is known to be bad.
//
// On disk it is one small JSON object:
//   {"format": 1, "seats": [{"color": "Yellow", "player": "person", "level": "", "name": "Player 1"}, ...],
//    "rules": ["..."], "seed": 42, "moves": [[6, 0], [3, -1], [2, 1, "forced"], ...], "rolled": [5],
//    "drawn": 2, "allowUndo": true, "finished": false, "digest": "0123456789abcdef"}
// Every roll is in "moves", with the piece it moved or -1 when the turn passed; a face that was given instead of
// drawn (a script's or a test's) is marked "forced", since it leaves the die's draws where they stood.
struct MatchRecord {
    static constexpr int32_t Format = 1;
    static constexpr size_t MaxBytes = 1 << 20;  // a long match is a few kilobytes
    static constexpr size_t MaxNameBytes = 256;  // names are cut far shorter to fit their label
    static constexpr size_t MaxLevelBytes = 32;

    struct Seat {
        int32_t color = 0;  // ColorEnum value
        bool computer = false;
        std::string level;  // the computer's level; empty for a person
        std::string name;
        bool operator==(const Seat&) const = default;
    };
    static constexpr int32_t Passed = -1;
    struct Move {
        int32_t face = 1;   // pips, 1 to 6
        int32_t piece = 0;  // index within the seat, 0 to 3, or Passed
        bool forced = false;
        bool operator==(const Move&) const = default;
    };
    struct Roll {
        int32_t face = 1;
        bool forced = false;
        bool operator==(const Roll&) const = default;
    };

    std::vector<Seat> seats;         // in turn order, 2 to 4
    std::vector<std::string> rules;  // names of the options switched on
    uint64_t seed = 0;
    std::vector<Move> moves;
    std::optional<Roll> rolled;    // a face rolled and not yet played
    std::optional<int32_t> drawn;  // the seat drawn at setup when it was not drawn from the seed
    bool allowUndo = true;
    bool finished = false;
    std::string digest;  // 16 lower-case hex digits

    bool operator==(const MatchRecord&) const = default;

    // Checks the form of every field; whether the moves are legal is for the replay to say.
    static ParsedRecord Parse(std::string_view text);
    static std::string Serialize(const MatchRecord& record);
    // One move as Serialize writes it, `[face,piece]` or `[face,piece,"forced"]`, appended to `out`.
    static void AppendMove(std::string& out, const Move& move);
};

struct ParsedRecord {
    std::optional<MatchRecord> record;
    std::string error;  // why there is none: a phrase such as "is not JSON (damaged or cut short)"
};

}  // namespace match
