#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Node.hpp"
#include "match/BoardPlacer.hpp"
#include "match/GameData.hpp"
#include "match/model/MatchState.hpp"

namespace match {

class Piece;

// The seats of a board, made from its piece nodes: which nodes take part, their colours checked by name, the
// pieces seated in turn order and whether a match state fits them.
class BoardSeats {
public:
    explicit BoardSeats(const BoardNodes& nodes) : n_(nodes) {}

    // The piece nodes that take part in the match, in seats of four; nothing (logged) when one is missing or
    // they make no whole seats.
    static std::optional<std::vector<engine::Node*>> TableNodes(const std::vector<engine::Ref<engine::Node>>& all);
    // The colour of each piece node by its name, checked whole: nothing (logged) when a name is not a colour
    // or a group of four mixes colours.
    static std::optional<std::vector<ColorEnum>> SeatColors(const std::vector<engine::Node*>& nodes);

    // The seats and their pieces from the board's nodes (refreshed on a replay), every piece in its yard, each
    // piece's tap going to `onTap`. Just the colours of `only` take part; the others leave the board.
    [[nodiscard]] bool BuildSeats(const std::vector<engine::Ref<engine::Node>>& pieceNodes,
                                  const std::vector<ColorEnum>& only, const std::function<void(Piece&)>& onTap) const;
    // Whether `state` is a match for these seats and colours.
    bool Fits(const model::MatchState& state) const;
    // The seats as the rules see them; nothing (logged) for a table the rules cannot play.
    std::optional<model::Seats> Seats() const;

private:
    bool KeepColors(const std::vector<ColorEnum>& only, std::vector<engine::Node*>& nodes,
                    std::vector<ColorEnum>& colors) const;

    BoardNodes n_;
};

}  // namespace match
