#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "online/Protocol.hpp"

namespace online {

// What the server tells its clients, as plain values; ProtocolCodec writes them as JSON.
struct SeatView {
    int32_t color = 0;
    std::string player;  // "person" or "computer"
    std::string level;   // a computer's level
    std::string name;
    bool taken = false;       // a person holds it
    bool present = false;     // that person is connected
    bool autoPlayed = false;  // the computer plays it until the person is back
    bool operator==(const SeatView&) const = default;
};

struct MatchView {
    std::vector<std::array<int32_t, 4>> steps;  // per seat, per piece: 0 the yard, 57 home
    int32_t color = 0;                          // the seat to act
    int32_t pips = 0;                           // the roll waiting for a move, 0 when the die is to be rolled
    std::vector<int32_t> moves;                 // the pieces that roll lets move
    std::optional<int32_t> winner;              // a colour
    bool operator==(const MatchView&) const = default;
};

struct RoomState {
    uint64_t seq = 0;
    std::string code;
    std::string phase;  // "waiting", "playing", "over"
    std::vector<SeatView> seats;
    std::vector<std::string> rules;
    int32_t turnSeconds = 20;
    bool allowUndo = false;
    std::string commitment;  // once the match started
    MatchView match;
    std::optional<int64_t> deadlineMs;  // milliseconds left for the seat to act, when a person's turn runs
    bool operator==(const RoomState&) const = default;
};

struct Joined {
    std::string code;
    std::optional<int32_t> color;  // none: watching
    std::string token;             // only to the client that holds the seat
    bool operator==(const Joined&) const = default;
};

struct TurnView {
    uint64_t seq = 0;
    int32_t color = 0;
    std::string awaiting;  // "roll" or "move"
    std::vector<int32_t> moves;
    std::optional<int64_t> deadlineMs;  // none for a seat the computer plays
    bool operator==(const TurnView&) const = default;
};

struct OutcomeView {
    uint64_t seq = 0;
    std::string kind;  // "rolled", "moved", "undone"
    int32_t color = 0;
    int32_t pips = 0;
    int32_t piece = -1;                            // moved: the piece; -1 otherwise
    std::string by;                                // "person", "deadline", "computer"
    bool passed = false;                           // rolled: no move, the turn passed
    std::vector<int32_t> moves;                    // rolled: the pieces that may move
    std::vector<std::array<int32_t, 2>> captured;  // moved: colour and piece sent home
    int32_t toStep = 0;                            // moved: where the piece stands now
    std::optional<int32_t> winner;
    int32_t nextColor = 0;
    std::optional<TurnView> turn;  // what the match waits for now; none once it is over
    bool operator==(const OutcomeView&) const = default;
};

struct Started {
    uint64_t seq = 0;
    std::string commitment;
    int32_t firstColor = 0;
    bool operator==(const Started&) const = default;
};

struct MatchEnd {
    std::string reason;  // "won" or "abandoned"
    std::optional<int32_t> winner;
    std::string seed;  // revealed: decimal
    std::string nonce;
    std::string commitment;
    bool operator==(const MatchEnd&) const = default;
};

struct ErrorView {
    ErrorCode code = ErrorCode::BadMessage;
    std::string message;
    bool operator==(const ErrorView&) const = default;
};

struct EmoteView {
    int32_t color = 0;
    std::string emote;
    bool operator==(const EmoteView&) const = default;
};

struct SeatsView {
    std::vector<SeatView> seats;
    bool operator==(const SeatsView&) const = default;
};

struct ClosingView {
    std::string reason;
    bool operator==(const ClosingView&) const = default;
};

// A node of a cluster: the room lives at `url` (empty: any node takes it); connect there and ask again.
struct MovedView {
    std::string code;
    std::string url;
    bool operator==(const MovedView&) const = default;
};
// A node of a cluster: its rooms' store is away, play waits and nothing is lost; `resumed` when it is back.
struct PausedView {
    std::string reason;
    bool operator==(const PausedView&) const = default;
};
struct ResumedView {
    bool operator==(const ResumedView&) const = default;
};

// Everything a client may hear, in one value. The cluster's three come last, so an index below them stays put.
using ServerMessage = std::variant<Joined, RoomState, SeatsView, Started, TurnView, OutcomeView, EmoteView, MatchEnd,
                                   ErrorView, ClosingView, MovedView, PausedView, ResumedView>;

}  // namespace online
