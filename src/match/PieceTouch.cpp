/*
 * Settles which piece gets a tap when hit areas overlap. Meant collects the hit piece and its
 * visible, clickable siblings, with their cell centres and whether each holds the touch; Nearest
 * then compares plain distances without knowing about nodes.
 */
#include "match/PieceTouch.hpp"

#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"
#include "match/Piece.hpp"

namespace match {
namespace {

float SqrDistance(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Closer than this (squared canvas units) is the same cell: stacked pieces' centres differ only by rounding.
constexpr float SameCell = 1.0f;

bool Holds(const engine::Node& node, engine::Vec2 touch) {
    const auto* rect = node.GetComponent<engine::LayoutRect>();
    if (!rect) return false;
    const engine::Vec3 local = node.WorldToLocal({touch.x, touch.y, 0});
    return rect->LocalRect().Contains({local.x, local.y});
}

}  // namespace

size_t PieceTouch::Nearest(const std::vector<Candidate>& candidates, engine::Vec2 touch, size_t hit) {
    size_t best = hit;
    // -1 stands for no best yet: the hit piece has a distance to beat only if its own area holds
    // the touch.
    float bestDistance =
        hit < candidates.size() && candidates[hit].touched ? SqrDistance(candidates[hit].cellCentre, touch) : -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (!candidates[i].touched || i == hit) continue;
        const float d = SqrDistance(candidates[i].cellCentre, touch);
        // A rival must be nearer by more than SameCell: against a squared distance of 100, 98 wins
        // but 99.5 does not.
        if (bestDistance < 0 || d < bestDistance - SameCell) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Piece* PieceTouch::Meant(Piece& hit, engine::Vec2 touch) {
    engine::Node* layer = hit.GetNode() ? hit.GetNode()->Parent() : nullptr;
    if (!layer) return &hit;
    std::vector<Piece*> pieces;
    std::vector<Candidate> candidates;
    size_t hitIndex = 0;
    for (const auto& child : layer->Children()) {
        engine::Node* n = child.get();
        Piece* p = n->GetComponent<Piece>();
        if (!p || n->IsDestroying() || !n->ActiveInHierarchy()) continue;
        if (p != &hit && !p->IsClickable()) continue;
        // Taking the offset off gives the cell's centre: a piece at (111, 210) with offset (11,
        // 10) counts as (100, 200), so cell mates tie and the hit one keeps the tap.
        const engine::Vec3 at = n->LocalPosition() - p->StackOffset();
        const engine::Vec3 centre = layer->LocalToWorld(at);
        if (p == &hit) hitIndex = pieces.size();
        pieces.push_back(p);
        candidates.push_back({{centre.x, centre.y}, Holds(*n, touch)});
    }
    if (pieces.empty()) return &hit;
    return pieces[Nearest(candidates, touch, hitIndex)];
}

}  // namespace match
