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

    // "yellow", "blue", "red", "green"; nothing for another name or value.
    static std::optional<int32_t> ColorFromName(std::string_view name);
    static std::string_view ColorName(int32_t color);
};

}  // namespace online
