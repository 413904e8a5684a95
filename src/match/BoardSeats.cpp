/*
 * Seats the pieces of a board and checks that a table or match state fits it. BuildSeats runs the
 * steps in order: TableNodes rejects missing nodes and broken groups, SeatColors reads the colours
 * from the names, KeepColors narrows both lists to the colours playing, and only then are the
 * seats filled and the pieces sent home. The node and colour lists run in parallel, so index i
 * means the same piece in both and i / PiecesPerSeat is its seat.
 */
#include "match/BoardSeats.hpp"

#include <algorithm>
#include <string>

#include "core/utils/StringUtils.hpp"
#include "engine/base/Log.hpp"
#include "match/Piece.hpp"
#include "match/setup/TableBoard.hpp"

namespace match {
namespace {

constexpr size_t PiecesPerSeat = model::MatchState::PiecesPerSeat;

}  // namespace

std::optional<std::vector<engine::Node*>> BoardSeats::TableNodes(const std::vector<engine::Ref<engine::Node>>& all) {
    std::vector<engine::Node*> nodes;
    for (size_t i = 0; i < all.size(); ++i) {
        engine::Node* node = all[i].Get();
        if (!node) {
            engine::Log::Error("GameManager: pieceNodeArr[" + std::to_string(i) + "] is missing");
            return std::nullopt;
        }
        nodes.push_back(node);
    }
    if (nodes.empty() || nodes.size() % PiecesPerSeat != 0) {
        engine::Log::Error("GameManager: " + std::to_string(nodes.size()) + " piece nodes cannot make whole seats");
        return std::nullopt;
    }
    return nodes;
}

std::optional<std::vector<ColorEnum>> BoardSeats::SeatColors(const std::vector<engine::Node*>& nodes) {
    std::vector<ColorEnum> colors;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string letters = core::StringUtils::LettersOnly(nodes[i]->Name());
        auto color = ColorFromName(letters);
        if (!color) {
            engine::Log::Error("GameManager: piece node \"" + nodes[i]->Name() + "\" does not name a colour");
            return std::nullopt;
        }
        // Each piece is held against the first of its group: with four to a seat, piece 6 is
        // compared with colors[6 - 2], the colour of piece 4.
        if (i % PiecesPerSeat != 0 && *color != colors[i - i % PiecesPerSeat]) {
            engine::Log::Error("GameManager: piece node \"" + nodes[i]->Name() + "\" is not of its seat's colour");
            return std::nullopt;
        }
        colors.push_back(*color);
    }
    return colors;
}

bool BoardSeats::BuildSeats(const std::vector<engine::Ref<engine::Node>>& pieceNodes,
                            const std::vector<ColorEnum>& only, const std::function<void(Piece&)>& onTap) const {
    auto nodes = TableNodes(pieceNodes);
    if (!nodes) return false;
    // Names are checked before anything changes, so a bad layout leaves the board as it was.
    auto colors = SeatColors(*nodes);
    if (!colors) return false;
    if (!KeepColors(only, *nodes, *colors)) return false;
    std::vector<LudoPlayerData>& seats = *n_.seats;
    for (size_t i = 0; i < nodes->size(); ++i) {
        engine::Node* node = (*nodes)[i];
        Piece* piece = node->GetComponent<Piece>();
        if (!piece) piece = node->AddComponent<Piece>();
        const int s = node->SiblingIndex();
        // The index is fixed once, from the sibling place (6 % 4 gives 2), because sorting for
        // drawing order moves siblings about later. A replay keeps it.
        if (!piece->pieceIndex) piece->pieceIndex = s % PiecesPerSeat;
        const size_t seat = i / PiecesPerSeat;
        // On a replay the seat is already there and just its pieces are set again.
        if (seat >= seats.size()) seats.push_back(LudoPlayerData{(*colors)[i], {}});
        seats[seat].pieces[static_cast<size_t>(*piece->pieceIndex)] = piece;
        piece->onTap = onTap;
        // The node's position counts as home just the first time, while the piece still stands in
        // its yard. On a replay it may be anywhere on the board, so the stored data is used.
        PieceData data = piece->GetData() ? *piece->GetData() : PieceData{node, node->LocalPosition()};
        piece->ResetToHome(data, (*colors)[i]);
        // SeatColors reads the letters alone, so the number added here does not stop the name from
        // passing on a replay.
        node->SetName(std::string(ColorName((*colors)[i])) + std::to_string(*piece->pieceIndex));
    }
    return true;
}

bool BoardSeats::Fits(const model::MatchState& state) const {
    const std::vector<LudoPlayerData>& seats = *n_.seats;
    if (state.SeatCount() != static_cast<int32_t>(seats.size())) return false;
    for (int32_t s = 0; s < state.SeatCount(); ++s)
        if (state.ColorOf(s) != static_cast<int32_t>(seats[static_cast<size_t>(s)].color)) return false;
    return true;
}

bool BoardSeats::KeepColors(const std::vector<ColorEnum>& only, std::vector<engine::Node*>& nodes,
                            std::vector<ColorEnum>& colors) const {
    std::vector<engine::Node*> seated;
    std::vector<ColorEnum> seatedColors;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (std::find(only.begin(), only.end(), colors[i]) != only.end()) {
            seated.push_back(nodes[i]);
            seatedColors.push_back(colors[i]);
        }
    // Two colours need eight nodes. A colour listed twice raises the number wanted but not the
    // number found, so it fails here, before the board is touched.
    if (seated.size() != only.size() * PiecesPerSeat) {
        engine::Log::Error("GameManager: the board has no four pieces for each of " + std::to_string(only.size()) +
                           " seats");
        return false;
    }
    // ShowColors gets the full list, left-out pieces included, so it has to run before nodes is
    // narrowed.
    TableBoard::ShowColors(n_.board, only, nodes);
    nodes = std::move(seated);
    colors = std::move(seatedColors);
    return true;
}

std::optional<model::Seats> BoardSeats::Seats() const {
    std::vector<int32_t> colors;
    for (const auto& seat : *n_.seats) colors.push_back(static_cast<int32_t>(seat.color));
    const auto seats = model::Seats::Of(colors);
    if (!seats) engine::Log::Error("GameManager: " + std::to_string(colors.size()) + " seats cannot hold a match");
    return seats;
}

}  // namespace match
