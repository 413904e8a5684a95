/*
 * Turns the steps, cells and stacks of the match model into node positions, scale and sibling
 * order. PlaceAll rebuilds a whole board: it sends the pieces home, moves them to their steps or
 * resting spots, groups those that share a cell, and sorts last because drawing order depends on
 * the final heights. StepPosition hands everything short of the final step to CellPosition, which
 * reads the anchors under the path or a home column. Nodes and seats are reached through the
 * pointers in n_, so they must outlive the placer.
 */
#include "match/BoardPlacer.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "match/BoardGeometry.hpp"
#include "match/Piece.hpp"
#include "match/model/Board.hpp"

namespace match {
namespace {

constexpr float FinishedScale = 0.6f;
constexpr int32_t EndStep = model::Board::EndStep;
constexpr size_t PiecesPerSeat = model::MatchState::PiecesPerSeat;

}  // namespace

// The result gives entry j of the stack its quadrant: three pieces get 0, 1 and 2, while two on a
// safe cell get 0 and 3.
std::vector<int32_t> BoardPlacer::StackQuadrants(size_t groupSize, bool safeCell) {
    if (groupSize < 2) return {};
    // Two pieces of different colours sit on the diagonal so that both stay easy to tell apart.
    if (safeCell && groupSize == 2) return {0, 3};
    std::vector<int32_t> out;
    for (size_t j = 0; j < groupSize; ++j) out.push_back(static_cast<int32_t>(j));
    return out;
}

// Queues a callback and a pause per flip, then the landing, so landed comes after flips * interval
// seconds. From face 4, three flips show 5, 0 and 1. The start face must lie in 0 to 5, since it
// is used as a child index. Without a die the sequence is tied to the board and landed still gets
// its turn.
void BoardPlacer::FlipDie(int flips, float interval, int32_t from, std::function<void()> landed) const {
    constexpr int32_t Faces = 6;
    engine::Node* d = n_.dice;
    auto seq = engine::MakeSequence();
    seq->SetTarget(d ? d : n_.board);
    // The flips' own state: the faces they turn and the face shown last.
    auto shown = std::make_shared<int32_t>(from);
    const engine::Ref<engine::Node> faceNodes(d ? d->Child(0) : nullptr);
    for (int i = 0; i < flips; ++i) {
        seq->AppendCallback([faceNodes, shown] {
            engine::Node* faces = faceNodes.Get();
            if (!faces || faces->ChildCount() == 0) return;
            if (engine::Node* f = faces->Child(static_cast<size_t>(*shown))) f->SetActive(false);
            *shown = (*shown + 1) % Faces;
            if (engine::Node* f = faces->Child(static_cast<size_t>(*shown))) f->SetActive(true);
        });
        seq->AppendInterval(interval);
    }
    seq->AppendCallback(std::move(landed));
}

void BoardPlacer::PlaceDie(ColorEnum color) const {
    engine::Node* d = n_.dice;
    engine::Node* corners = n_.dicePos;
    if (engine::Node* corner = corners ? corners->Child(static_cast<size_t>(color)) : nullptr; d && corner)
        d->SetLocalPosition(corner->LocalPosition());
    if (d) d->SetActive(true);
}

void BoardPlacer::ShowFace(int32_t face) const {
    engine::Node* d = n_.dice;
    engine::Node* faces = d ? d->Child(0) : nullptr;
    if (!faces) return;
    for (size_t k = 0; k < faces->ChildCount(); ++k) faces->Child(k)->SetActive(static_cast<int32_t>(k) == face);
}

Piece* BoardPlacer::PieceAt(model::PieceRef ref) const {
    if (ref.seat >= n_.seats->size() || ref.piece >= model::MatchState::PiecesPerSeat) return nullptr;
    return (*n_.seats)[ref.seat].pieces[ref.piece].Get();
}

std::optional<model::PieceRef> BoardPlacer::RefOf(const Piece& piece) const {
    for (size_t s = 0; s < n_.seats->size(); ++s)
        for (size_t i = 0; i < PiecesPerSeat; ++i)
            if ((*n_.seats)[s].pieces[i].Get() == &piece)
                return model::PieceRef{static_cast<uint8_t>(s), static_cast<uint8_t>(i)};
    return std::nullopt;
}

// Resting spots sit in the third child of the colour's column, which need not share the piece's
// parent, hence the way through world space. A missing spot is logged with a count from 1 and the
// piece stays put, yet it still takes its finished size.
void BoardPlacer::PlaceFinished(Piece* piece, int32_t spotIndex) const {
    engine::Node* node = piece->GetNode();
    const size_t c = static_cast<size_t>(piece->color);
    engine::Node* column = c < n_.endPath->size() ? (*n_.endPath)[c].Get() : nullptr;
    engine::Node* spots = column ? column->Child(2) : nullptr;
    engine::Node* spot = spots && spotIndex >= 0 ? spots->Child(static_cast<size_t>(spotIndex)) : nullptr;
    if (spot) {
        const engine::Vec3 world = spot->WorldPosition();
        node->SetLocalPosition(node->Parent() ? node->Parent()->WorldToLocal(world) : world);
    } else {
        engine::Log::Error("GameManager: no resting spot " + std::to_string(spotIndex + 1) + " for " +
                           std::string(ColorName(piece->color)));
    }
    node->SetLocalScale({FinishedScale, FinishedScale, FinishedScale});
}

void BoardPlacer::PlaceAll(const model::MatchState& state, const model::RuleSet& rules) const {
    for (uint8_t s = 0; s < state.SeatCount(); ++s) {
        int32_t finished = 0;
        for (uint8_t i = 0; i < model::MatchState::PiecesPerSeat; ++i) {
            Piece* p = PieceAt({s, i});
            if (!p || !p->GetData()) continue;
            // Starting from the yard means step 0 needs no further work, and it gives StepPosition
            // a fallback if an anchor is missing.
            p->ResetToHome(*p->GetData(), p->color);
            const int32_t step = state.Step(s, i);
            if (step == 0) continue;
            if (step == EndStep)
                PlaceFinished(p, finished++);
            else
                p->GetNode()->SetLocalPosition(StepPosition(step, p->color, p->GetNode()->LocalPosition()));
        }
    }
    // Every shared cell laid out as a landing on it would have.
    const bool safeCells = !rules.Has(model::RuleOption::NoSafeCells);
    std::array<bool, model::MatchState::MaxPieces> done{};
    for (size_t a = 0; a < done.size(); ++a) {
        const auto seat = static_cast<int32_t>(a / model::MatchState::PiecesPerSeat);
        if (done[a] || seat >= state.SeatCount()) continue;
        const int32_t step = state.steps[a];
        if (step == 0 || step == EndStep) continue;
        model::Outcome group;
        group.toCell = static_cast<int8_t>(model::Board::CellOf(state.ColorOf(seat), step));
        group.stackOnSafeCell = safeCells && model::Board::IsSafe(group.toCell);
        // Starting at a is enough: an earlier piece on the same cell would already have gathered
        // this one and set done. Cells are compared rather than steps, since two colours can reach
        // one shared cell on different steps.
        for (size_t b = a; b < static_cast<size_t>(state.SeatCount() * model::MatchState::PiecesPerSeat); ++b) {
            const auto sb = static_cast<int32_t>(b / model::MatchState::PiecesPerSeat);
            if (state.steps[b] == 0 || model::Board::CellOf(state.ColorOf(sb), state.steps[b]) != group.toCell)
                continue;
            done[b] = true;
            group.stack[group.stackSize++] = {static_cast<uint8_t>(sb),
                                              static_cast<uint8_t>(b % model::MatchState::PiecesPerSeat)};
        }
        LayOutStack(group);
    }
    Sort();
}

void BoardPlacer::LayOutStack(const model::Outcome& o) const {
    const auto quadrants = StackQuadrants(o.stackSize, o.stackOnSafeCell);
    for (size_t j = 0; j < quadrants.size(); ++j)
        if (Piece* p = PieceAt(o.stack[j])) p->SetStackOffset(quadrants[j]);
    if (!quadrants.empty()) Sort();
}

void BoardPlacer::Sort() const {
    engine::Node* layer = n_.pieceLayer;
    if (!layer) return;
    // Each height worked out once, through the layer's world transform found once: a world position walks up the
    // tree, and the sort asks for two per comparison.
    const engine::Affine world = layer->WorldMatrix();
    std::vector<std::pair<float, engine::Node*>> order;
    order.reserve(layer->ChildCount());
    for (const auto& c : layer->Children()) order.emplace_back(world.Apply(c->LocalPosition()).y, c.get());
    // Higher on the screen comes first and is drawn first. The stable sort keeps pieces of equal
    // height in their present order, so repeated calls do not swap them.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Filling places from the front leaves the ones already set untouched. Heights 10, 30, 20 want
    // the order 30, 20, 10: moving 30 to place 0 gives 30, 10, 20, moving 20 to place 1 gives 30,
    // 20, 10, and the last is then in place.
    for (size_t i = 0; i < order.size(); ++i)
        if (layer->Child(i) != order[i].second) order[i].second->SetSiblingIndex(static_cast<int>(i));
}

engine::Vec3 BoardPlacer::StepPosition(int32_t step, ColorEnum color, engine::Vec3 fallback) const {
    if (step < EndStep)
        return CellPosition(model::Board::PathIndexOf(static_cast<int32_t>(color), step), static_cast<int32_t>(color));
    const size_t c = static_cast<size_t>(color);
    engine::Node* column = c < n_.endPath->size() ? (*n_.endPath)[c].Get() : nullptr;
    if (engine::Node* finish = column ? column->FindChild(std::to_string(EndStep)) : nullptr)
        return finish->LocalPosition();
    engine::Log::Error("GameManager: no finish anchor \"57\" for " + std::string(ColorName(color)));
    return fallback;
}

// The position is local to the path or column, and PlaceAll sets it on a piece unconverted, so
// those containers and the piece's parent must share one frame.
engine::Vec3 BoardPlacer::CellPosition(int index, int colorIndex) const {
    engine::Node* container = nullptr;
    if (index <= model::Board::TurnStep)
        container = n_.path;
    else if (colorIndex >= 0 && static_cast<size_t>(colorIndex) < n_.endPath->size())
        container = (*n_.endPath)[static_cast<size_t>(colorIndex)].Get();
    if (container) {
        const auto& ch = container->Children();
        // Cells between anchors are stepped off at 41 units each: cell 3, with its nearest anchor
        // 0 at x 10 and the next sibling to the right, lands at x 10 + 3 * 41 = 133.
        auto pos = BoardGeometry::CellPosition(
            index, CellSize, ch.size(), [&](size_t i) -> std::string_view { return ch[i]->Name(); },
            [&](size_t i) { return ch[i]->LocalPosition(); });
        if (pos) return *pos;
    }
    engine::Log::Error("GameManager: no anchor places cell " + std::to_string(index) + " of colour " +
                       std::to_string(colorIndex));
    // A cell that cannot be placed comes back as the origin; the log entry tells it apart from a
    // real cell there.
    return {};
}

}  // namespace match
