#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/GameData.hpp"
#include "match/setup/Table.hpp"

namespace match {

// One panel beside each seat's yard: its name, "Computer · Hard" for a computer seat, how many pieces are
// home, and the seat's colour-blind mark. The seat to roll is lit; the others dim.
class SeatPanels {
public:
    // Panels for the seats of `table`, each beside its corner of `corners` (child k for colour k), under `board`;
    // an earlier set is replaced.
    void Build(engine::Node* board, engine::Node* corners, const Table& table);
    // `home[k]`: finished pieces of seat k; `lit`: the seat to roll, or -1.
    void Refresh(const std::vector<int>& home, int lit, bool marks);

    engine::Node* Panel(size_t seat) const;
    size_t Count() const { return panels_.size(); }
    bool IsLit(size_t seat) const;
    std::string HomeText(size_t seat) const;

    static constexpr float DimAlpha = 0.55f;

private:
    std::vector<engine::Ref<engine::Node>> panels_;
};

}  // namespace match
