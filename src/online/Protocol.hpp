#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace online {

// The room protocol's messages as plain values. Text off the network becomes one of these at the edge
// (ProtocolCodec), so nothing past it reads JSON or trusts a field it has not checked.
constexpr int32_t ProtocolVersion = 1;
constexpr size_t MaxFrameBytes = 4096;
// What a client reads of one server frame at most: a state of four seats is well under it.
constexpr size_t MaxServerFrameBytes = 65536;
constexpr size_t MaxNameChars = 16;
// Room codes: six characters without look-alikes (no 0/O, no 1/I/L).
constexpr std::string_view RoomCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr size_t RoomCodeLength = 6;
constexpr size_t TokenHexDigits = 32;  // 128 bits

enum class ErrorCode : uint8_t {
    BadMessage,      // not a JSON object, a field of the wrong type or out of range
    UnknownType,     // a "type" this server does not know
    BadVersion,      // another protocol version
    NoRoom,          // no room with that code
    RoomFull,        // no open seat
    NotSeated,       // a watcher (or a client in no room) asked to act
    NotYourTurn,     // not the sender's seat to play, or not the step it asked for
    IllegalMove,     // the piece may not move with the waiting roll
    UndoRefused,     // the table does not allow it, or the last move is not the sender's
    NotStarted,      // the match has not begun
    AlreadyStarted,  // seats are fixed once the match began
    BadToken,        // the token does not open a seat of that room
    RateLimited,     // more than the intents a second allow
    TooManyRooms,    // rooms made from one address in the last minute
    TooLarge,        // a frame over MaxFrameBytes
    BinaryFrame,     // only text frames are spoken
    Closing,         // the server is stopping
    Internal,        // the record could not be written: nothing was changed
};
std::string_view Name(ErrorCode code);

// The emotes a client may send: a fixed set, so no free text passes between strangers.
const std::vector<std::string_view>& Emotes();

struct SeatSetup {
    int32_t color = 0;  // ColorEnum value
    bool computer = false;
    std::string level;  // "easy", "normal", "hard", "expert" for a computer
    bool operator==(const SeatSetup&) const = default;
};

struct CreateRoom {
    std::vector<SeatSetup> seats;  // 2 to 4 distinct colours in turn order
    std::vector<std::string> rules;
    int32_t turnSeconds = 20;       // 10 to 60
    int32_t computerDelayMs = 800;  // 0 (instant) to 3000
    bool allowUndo = false;
    std::string name;  // the maker's name; the maker takes the first open seat
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
    std::string code;
    std::string name;
    std::optional<int32_t> color;  // a wish; any open seat otherwise
    bool operator==(const JoinRoom&) const = default;
};
struct WatchRoom {
    std::string code;
    bool operator==(const WatchRoom&) const = default;
};
struct RejoinRoom {
    std::string code;
    std::string token;  // 32 lower-case hex digits
    bool operator==(const RejoinRoom&) const = default;
};
struct TakeSeat {
    std::optional<int32_t> color;
    std::string name;
    bool operator==(const TakeSeat&) const = default;
};
struct LeaveSeat {
    bool operator==(const LeaveSeat&) const = default;
};
struct StartMatch {
    bool operator==(const StartMatch&) const = default;
};
struct RollDie {
    bool operator==(const RollDie&) const = default;
};
struct MovePiece {
    int32_t piece = 0;  // 0..3 within the sender's seat
    bool operator==(const MovePiece&) const = default;
};
struct UndoMove {
    bool operator==(const UndoMove&) const = default;
};
struct SendEmote {
    std::string emote;  // one of Emotes()
    bool operator==(const SendEmote&) const = default;
};
struct LeaveRoom {
    bool operator==(const LeaveRoom&) const = default;
};
struct SyncSince {
    uint64_t since = 0;  // the last sequence number the client holds
    bool operator==(const SyncSince&) const = default;
};

using ClientMessage = std::variant<CreateRoom, JoinRoom, WatchRoom, RejoinRoom, TakeSeat, LeaveSeat, StartMatch,
                                   RollDie, MovePiece, UndoMove, SendEmote, LeaveRoom, SyncSince>;

// Whether a message acts in a match (and so counts against the intent rate).
bool IsIntent(const ClientMessage& m);

}  // namespace online
