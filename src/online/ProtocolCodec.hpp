#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/Protocol.hpp"
#include "online/ServerMessages.hpp"

namespace online {

// The edge of the protocol: client text in, checked values out; server values in, text out.
class ProtocolCodec {
public:
    struct Decoded {
        std::optional<ClientMessage> message;
        ErrorCode error = ErrorCode::BadMessage;  // when there is no message
        std::string detail;                       // one sentence for the client; never echoes its input
    };
    // Size, JSON form, version, type, then every field's type and range. Unknown fields are ignored.
    static Decoded Decode(std::string_view text);

    static std::string Encode(const RoomState& m);
    static std::string Encode(const Joined& m);
    static std::string Encode(const OutcomeView& m);
    static std::string Encode(const TurnView& m);
    static std::string Encode(const Started& m);
    static std::string Encode(const MatchEnd& m);
    static std::string Encode(const ErrorView& m);
    static std::string Encode(const EmoteView& m);
    static std::string Encode(const SeatsView& m);
    static std::string Encode(const ClosingView& m);

    // The client's side: an intent as text, and the server's text as a checked value. A frame of another
    // version, one that is not the protocol's, or one with a field of the wrong type or range gives nothing;
    // `why` then says BadVersion or BadMessage and `detail` one sentence (never the frame's own text).
    static std::string Encode(const ClientMessage& m);
    static std::optional<ServerMessage> DecodeServer(std::string_view text, std::string* detail = nullptr,
                                                     ErrorCode* why = nullptr);
    // ErrorCode by its protocol name ("no-room"); nothing for a name this version does not know.
    static std::optional<ErrorCode> ErrorFromName(std::string_view name);

    // "yellow", "blue", "red", "green"; nothing for another name or value.
    static std::optional<int32_t> ColorFromName(std::string_view name);
    static std::string_view ColorName(int32_t color);
};

}  // namespace online
