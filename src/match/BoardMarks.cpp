/*
 * Puts a shape for each colour on the board and its pieces and switches the shapes on and off
 * together. Apply drives two halves, one for the marks that travel with the pieces and one for the
 * fixed marks of yards and columns. Nothing is remembered here: each half looks its nodes up by
 * name in the scene tree, makes them if they are wanted and absent, and otherwise changes just
 * their active flag.
 */
#include "match/BoardMarks.hpp"

#include <string>

#include "match/BoardPlacer.hpp"
#include "match/FeelNodes.hpp"
#include "match/GameManager.hpp"
#include "match/Piece.hpp"
#include "match/model/Board.hpp"

namespace match {
namespace {

constexpr ColorEnum Colors[] = {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green};
constexpr float PieceMark = 11, YardMark = 58, ColumnMark = 13;
constexpr int32_t FirstColumnCell = 52, LastColumnCell = 56;

// Dark on the light yellow top, white on the darker three: both read in grey.
engine::Color MarkOn(ColorEnum c) {
    return c == ColorEnum::Yellow ? FeelNodes::Ink(0.9f) : FeelNodes::Hex(0xFFFFFF, 0.95f);
}

// The mark hangs under the piece's first child, so it moves and scales with that child. When marks
// are off and none was made, nothing is created.
void MarkPieces(GameManager& m, bool on) {
    for (const auto& ref : m.pieceNodeArr) {
        engine::Node* node = ref.Get();
        Piece* piece = node ? node->GetComponent<Piece>() : nullptr;
        engine::Node* token = node ? node->Child(0) : nullptr;
        if (!piece || !token) continue;
        engine::Node* spot = token->FindChild("MarkSpot");
        if (!spot && on) {
            spot = token->AddChild("MarkSpot");
            spot->SetLocalPosition({0, 1.5f, 0});
            FeelNodes::Mark(spot, piece->color, PieceMark, MarkOn(piece->color));
        }
        if (spot) spot->SetActive(on);
    }
}

void MarkYardsAndColumns(GameManager& m, bool on) {
    engine::Node* board = m.GetNode();
    engine::Node* marks = board->FindChild(BoardMarks::YardMarksName);
    if (!marks && on) {
        marks = board->AddChild(BoardMarks::YardMarksName);
        // Under the pieces, over the cached board.
        if (engine::Node* layer = m.pieceLayer.Get(); layer && layer->Parent() == board)
            marks->SetSiblingIndex(layer->SiblingIndex());
        for (ColorEnum c : Colors) {
            // The yard's middle: the mean of its pieces' spots.
            engine::Vec3 sum{};
            int n = 0;
            for (const auto& ref : m.pieceNodeArr)
                if (engine::Node* node = ref.Get())
                    if (Piece* p = node->GetComponent<Piece>(); p && p->color == c && p->GetData()) {
                        // Spots at x 10, 30, 10 and 30 add up to 80, and 80 / 4 puts the mark at x
                        // 20.
                        sum = sum + p->GetData()->homePos;
                        ++n;
                    }
            engine::Node* group = marks->AddChild(std::string(ColorName(c)));
            if (n > 0) FeelNodes::Mark(group, c, YardMark, FeelNodes::Ink(0.3f), sum * (1.0f / static_cast<float>(n)));
            // Cells 52 to 56 lie above the shared path, so the colour index passed along selects
            // the column they are read from.
            for (int32_t cell = FirstColumnCell; cell <= LastColumnCell; ++cell)
                FeelNodes::Mark(group, c, ColumnMark, FeelNodes::Hex(0xFFFFFF, 0.9f),
                                m.Placer().CellPosition(cell, static_cast<int>(c)));
        }
    }
    if (!marks) return;
    marks->SetActive(on);
    // Only the colours at the table: an empty corner carries no mark.
    for (ColorEnum c : Colors) {
        // Groups exist for all four colours; a colour that no seat holds has its group switched
        // off on each call.
        bool seated = false;
        for (const auto& seat : m.ludoPlayData) seated = seated || seat.color == c;
        if (engine::Node* group = marks->FindChild(ColorName(c))) group->SetActive(seated);
    }
}

}  // namespace

void BoardMarks::Apply(GameManager& manager, bool on) {
    MarkPieces(manager, on);
    MarkYardsAndColumns(manager, on);
}

}  // namespace match
