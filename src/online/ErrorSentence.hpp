#pragma once

#include <string>

#include "online/Protocol.hpp"

namespace online {

// The words a player reads for a server's refusal: the client's own, never the server's text, which a hostile
// server could fill with anything.
struct ErrorSentence {
    static std::string For(ErrorCode code);
};

}  // namespace online
