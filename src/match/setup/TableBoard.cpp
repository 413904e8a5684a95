/*
 * Switches board nodes on or off by colour, in one pass over the four colours and one over the
 * pieces, writing both states rather than only hiding.
 */
#include "match/setup/TableBoard.hpp"

#include <algorithm>
#include <string>

#include "core/utils/StringUtils.hpp"

namespace match {

void TableBoard::ShowColors(engine::Node* board, const std::vector<ColorEnum>& seated,
                            const std::vector<engine::Node*>& allPieces) {
    auto has = [&](ColorEnum c) { return std::find(seated.begin(), seated.end(), c) != seated.end(); };
    for (ColorEnum c : {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green}) {
        const std::string name(ColorName(c));
        engine::Node* stat = board ? board->FindChild("Static") : nullptr;
        if (engine::Node* yard = stat ? stat->FindChild("Yard" + name) : nullptr) yard->SetActive(has(c));
        engine::Node* pads = board ? board->FindChild("DicePos") : nullptr;
        if (engine::Node* pad = pads ? pads->FindChild(name) : nullptr) pad->SetActive(has(c));
    }
    for (engine::Node* n : allPieces)
        if (n) {
            // The colour comes from the letters of the node's name alone. A name that gives no
            // colour leaves c empty, and the piece is hidden.
            const auto c = ColorFromName(core::StringUtils::LettersOnly(n->Name()));
            n->SetActive(c && has(*c));
        }
}

}  // namespace match
