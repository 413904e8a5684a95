/*
 * Maps each ErrorCode to one fixed English sentence through a single switch, with no state and no
 * lookup that can fail. The codes that mean the client's own message was malformed share the
 * closing sentence, since a player can do nothing different about any of them.
 */
#include "online/ErrorSentence.hpp"

namespace online {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a code added later. Until that code gets a case, it falls through to the last return.
std::string ErrorSentence::For(ErrorCode code) {
    switch (code) {
        case ErrorCode::NoRoom:
            return "No room has that code.";
        case ErrorCode::RoomFull:
            return "That room is full: every seat is taken. You can watch it instead.";
        case ErrorCode::BadVersion:
            return "The server speaks another version of the game: update the game to play there.";
        case ErrorCode::BadToken:
            return "This seat cannot be taken back any more: join the room again.";
        case ErrorCode::NotSeated:
            return "Only a seated player can do that.";
        case ErrorCode::NotYourTurn:
            return "It is not your turn.";
        case ErrorCode::IllegalMove:
            return "That piece cannot move with this roll.";
        case ErrorCode::UndoRefused:
            return "That move cannot be taken back.";
        case ErrorCode::NotStarted:
            return "The match has not started yet.";
        case ErrorCode::AlreadyStarted:
            return "The match has already started.";
        case ErrorCode::RateLimited:
            return "Too many actions at once: the server closed the connection.";
        case ErrorCode::TooManyRooms:
            return "Too many rooms were made from here in the last minute: try again in a minute.";
        case ErrorCode::Closing:
            return "The server is stopping.";
        case ErrorCode::Internal:
            return "The server could not keep that, so nothing changed: try again in a few seconds.";
        // These four leave the switch for the sentence below, as does a value outside the
        // enumeration, so a non-empty string is returned whatever comes in.
        case ErrorCode::BadMessage:
        case ErrorCode::UnknownType:
        case ErrorCode::TooLarge:
        case ErrorCode::BinaryFrame:
            break;
    }
    return "The server did not understand this game's message.";
}

}  // namespace online
