#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "online/ServerMessages.hpp"

namespace online {

// A client's copy of its room, kept current from the server's messages: a `state` replaces it, outcomes move
// its pieces, an undo puts back what the moves it takes back changed.
class RoomMirror {
public:
    void Clear();
    void Replace(RoomState state);
    void Seats(const std::vector<SeatView>& seats);
    void Start(const Started& s);
    void End(const MatchEnd& e);
    void Apply(const OutcomeView& o);
    void Turn(const TurnView& t);
    const std::optional<RoomState>& Room() const { return room_; }

private:
    struct Applied {  // a move as it changed the mirror, so that an undo can take it back
        uint64_t seq = 0;
        int32_t color = 0;
        int32_t pips = 0;
        int32_t piece = 0;
        int32_t fromStep = 0;
        std::vector<std::array<int32_t, 3>> captured;  // colour, piece, the step it stood on
    };
    int SeatIndex(int32_t color) const;

    std::optional<RoomState> room_;
    std::vector<Applied> applied_;
};

}  // namespace online
