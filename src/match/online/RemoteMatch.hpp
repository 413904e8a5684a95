#pragma once

#include <memory>

#include "match/setup/Table.hpp"

namespace match {

class GameManager;

// A match another machine decides, as the game view needs it: whom to seat, then a call every frame that feeds
// the board what was decided and takes its taps. The game view opened with its OnlineArg plays the one set here;
// nothing of it is recorded as the local match.
class RemoteMatch {
public:
    virtual ~RemoteMatch() = default;
    // The seats as the board shows them; every one is a person here, since no seat plays on this machine.
    virtual Table SeatTable() const = 0;
    // The board is set up: lay the match out and follow it from now on.
    virtual void Begin(GameManager& board) = 0;
    virtual void Update(GameManager& board, float dt) = 0;
    // The board goes away (the view closes).
    virtual void Leave() = 0;

    static void Set(std::shared_ptr<RemoteMatch> match);
    static RemoteMatch* Current();
};

}  // namespace match
