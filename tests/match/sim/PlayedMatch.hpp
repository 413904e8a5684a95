#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/players/NormalPolicy.hpp"
#include "match/record/MatchJournal.hpp"

namespace simtest {

struct Played {
    match::MatchRecord record;
    std::vector<match::model::MatchState> turnEnds;  // the state after each turn, as the match was played
};

// A whole match of three normal computers through the journal, with the state at the end of every turn.
inline Played PlayOut(uint64_t seed, std::vector<std::string> rules = {}) {
    match::MatchRecord head;
    for (int32_t c : {0, 1, 2}) head.seats.push_back({c, true, "normal", "Seat " + std::to_string(c)});
    head.rules = std::move(rules);
    head.seed = seed;
    std::string error;
    std::optional<match::MatchJournal> j = match::MatchJournal::Begin(head, error);
    EXPECT_TRUE(j) << error;
    Played out;
    match::model::RandomStream ties{seed, 0};
    while (j && !j->State().Over()) {
        const int32_t seat = j->State().seat;
        const auto rolled = j->Roll();
        if (!rolled.outcome.moves.Empty()) {
            const int32_t piece =
                match::players::NormalPolicy::Best(rolled.state, j->Rules(), rolled.outcome.moves, ties);
            EXPECT_TRUE(j->Play(piece));
        }
        if (j->State().seat != seat || j->State().Over()) out.turnEnds.push_back(j->State());
    }
    if (j) out.record = j->Record();
    return out;
}

}  // namespace simtest
