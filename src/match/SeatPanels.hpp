#pragma once

#include <string>
#include <vector>

#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/GameData.hpp"
#include "match/setup/Table.hpp"

namespace match {

// One panel beside each seat's yard: its name (the table's, "Red · Hard" for a computer), "Player" or
// "Computer" (with a person's avatar), how many pieces are home, and the seat's colour-blind mark. The seat to roll
// is lit: its panel and its yard glow; the other panels dim.
class SeatPanels {
public:
    // Panels for the seats of `table`, each beside its corner of `corners` (child k for colour k), under `board`,
    // and a glow for each of their yards (found in the board's cached drawing); an earlier set is replaced.
    void Build(engine::Node* board, engine::Node* corners, const Table& table);
    // `home[k]`: finished pieces of seat k, of `inPlay`; `lit`: the seat to roll, or -1.
    void Refresh(const std::vector<int>& home, int lit, bool marks, int inPlay = 4);

    engine::Node* Panel(size_t seat) const;
    engine::Node* YardGlow(size_t seat) const;
    size_t Count() const { return panels_.size(); }
    bool IsLit(size_t seat) const;
    bool YardGlows(size_t seat) const;
    std::string HomeText(size_t seat) const;

    static constexpr float DimAlpha = 0.55f;
    // Text sizes on the canvas, whatever the board's scale: never below the smallest text allowed, and
    // a long name is drawn smaller to stay on its line.
    static constexpr float NameSize = 36, LineSize = 28;
    // Upright, the canvas is drawn smaller on a phone: at least 14 CSS px there.
    static constexpr float PortraitNameSize = 40, PortraitLineSize = 37;
    static constexpr const char* GlowsName = "YardGlows";

private:
    void BuildGlows(engine::Node* board, const Table& table);

    // Each panel with what a refresh changes on it, found once: the turn passes several times a second in a fast
    // match.
    struct PanelParts {
        engine::Ref<engine::Node> node, glow, mark;
        engine::Ref<engine::GroupOpacity> fade;
        engine::Ref<engine::Text> home;
        int homeShown = 0;  // the count the home line says
        int inPlayShown = 4;
    };
    std::vector<PanelParts> panels_;
    std::vector<engine::Ref<engine::Node>> glows_;  // one per seat; absent when the board has no such yard
    engine::Ref<engine::Node> glowLayer_;
};

}  // namespace match
