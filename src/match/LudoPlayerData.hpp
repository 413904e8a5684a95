#pragma once

#include <array>

#include "engine/scene/Object.hpp"
#include "match/GameData.hpp"

namespace match {

class Piece;

// One seat: its colour and its four pieces, indexed by their pieceIndex.
struct LudoPlayerData {
    ColorEnum color = ColorEnum::Yellow;
    std::array<engine::Ref<Piece>, 4> pieces{};
};

}  // namespace match
