#pragma once

#include <vector>

#include "engine/scene/Node.hpp"
#include "match/GameData.hpp"

namespace match {

// The board shows only the colours that have a seat: the yards and the die's corner pads of the others are
// hidden, and so are their pieces (which also keeps them out of every capture check).
class TableBoard {
public:
    static void ShowColors(engine::Node* board, const std::vector<ColorEnum>& seated,
                           const std::vector<engine::Node*>& allPieces);
};

}  // namespace match
