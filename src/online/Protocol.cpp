/*
 * Holds the protocol's fixed vocabulary: the wire word of each error code, the list of emotes, and
 * the split between intents and plain synchronisation.
 */
#include "online/Protocol.hpp"

namespace online {

// These words travel in error messages, so changing one changes the protocol for clients that
// compare them. The return after the switch answers for values outside the enumeration.
std::string_view Name(ErrorCode code) {
    switch (code) {
        case ErrorCode::BadMessage:
            return "bad-message";
        case ErrorCode::UnknownType:
            return "unknown-type";
        case ErrorCode::BadVersion:
            return "bad-version";
        case ErrorCode::NoRoom:
            return "no-room";
        case ErrorCode::RoomFull:
            return "room-full";
        case ErrorCode::NotSeated:
            return "not-seated";
        case ErrorCode::NotYourTurn:
            return "not-your-turn";
        case ErrorCode::IllegalMove:
            return "illegal-move";
        case ErrorCode::UndoRefused:
            return "undo-refused";
        case ErrorCode::NotStarted:
            return "not-started";
        case ErrorCode::AlreadyStarted:
            return "already-started";
        case ErrorCode::BadToken:
            return "bad-token";
        case ErrorCode::RateLimited:
            return "rate-limited";
        case ErrorCode::TooManyRooms:
            return "too-many-rooms";
        case ErrorCode::TooLarge:
            return "too-large";
        case ErrorCode::BinaryFrame:
            return "binary-frame";
        case ErrorCode::Closing:
            return "closing";
        case ErrorCode::Internal:
            return "internal";
    }
    return "internal";
}

// Built once, on the first call, and never changed, so callers may keep the reference; Decode
// accepts an emote only if it is in this list.
const std::vector<std::string_view>& Emotes() {
    static const std::vector<std::string_view> emotes{"hello", "good-luck", "well-played", "oops",
                                                      "wow",   "thanks",    "hurry",       "good-game"};
    return emotes;
}

// SyncSince is the sole exception, so an alternative added to ClientMessage counts as an intent
// unless it is excluded here.
bool IsIntent(const ClientMessage& m) {
    return !std::holds_alternative<SyncSince>(m);
}

}  // namespace online
