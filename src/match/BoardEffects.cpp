/*
 * Draws short-lived effects on the board: a trail of dots, pieces flying home and expanding rings.
 * Starting an effect records its duration, already scaled by the game speed, and Update then adds
 * to its age, redraws it and removes it when the age reaches that duration. A change of speed
 * therefore does not touch effects already under way. Nodes are held through references that are
 * checked before use, since a node may be gone by the next frame.
 */
#include "match/BoardEffects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/parts/GroupOpacity.hpp"
#include "match/FeelNodes.hpp"
#include "match/GameSpeed.hpp"
#include "match/Piece.hpp"

namespace match {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float TrailDot = 15;
constexpr float TrailAlpha = 0.5f;
constexpr float ArcLift = 0.3f;  // the arc's height as a share of the flight's length
constexpr float BurstFrom = 12, BurstTo = 70;
// At Instant everything else is gone in a frame: the trail still shows long enough to be seen.
constexpr float ShortestTrail = 0.3f;

// Eases in and out for t from 0 to 1: 0.25 gives about 0.16, 0.5 gives 0.5, and both ends are
// exact.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

void BoardEffects::Attach(engine::Node* board, engine::Node* pieceLayer, std::function<bool(const Piece&)> atHome) {
    board_ = board;
    pieceLayer_ = pieceLayer;
    atHome_ = std::move(atHome);
}

void BoardEffects::Trail(const std::vector<engine::Vec3>& cells, ColorEnum color) {
    // Done before the checks below, so a call with no cells still removes the old trail.
    if (engine::Node* old = trail_.Get()) engine::Node::Destroy(old, true);
    trail_ = nullptr;
    engine::Node* board = board_.Get();
    if (!board || cells.empty()) return;
    engine::Node* trail = board->AddChild("Trail");
    trail->AddComponent<engine::GroupOpacity>();
    // The index means something only when the layer is a child of the same board; otherwise the
    // trail stays where AddChild put it.
    if (engine::Node* layer = pieceLayer_.Get(); layer && layer->Parent() == board)
        trail->SetSiblingIndex(layer->SiblingIndex());
    // Four cells give factors of 0.7, 0.8, 0.9 and 1, so the dots grow from 10.5 to 15.
    for (size_t i = 0; i < cells.size(); ++i) {
        // Smaller towards the start, so the trail reads as a direction.
        const float grow = 0.6f + 0.4f * static_cast<float>(i + 1) / static_cast<float>(cells.size());
        FeelNodes::Shape(trail, "Dot" + std::to_string(i), engine::Shape::Circle, {TrailDot * grow, TrailDot * grow},
                         FeelNodes::Main(color, TrailAlpha), cells[i]);
    }
    trail_ = trail;
    trailAge_ = 0;
    // The lower limit also keeps the duration above zero, as Update divides by it.
    trailDuration_ = std::max(GameSpeed::Scaled(TrailFade), ShortestTrail);
}

bool BoardEffects::TrailShown() const {
    return trail_.Get() != nullptr;
}

bool BoardEffects::Running() const {
    return TrailShown() || !flights_.empty() || !bursts_.empty();
}

void BoardEffects::Fly(Piece* piece, engine::Vec3 from) {
    if (!piece || !piece->GetData()) return;
    const float duration = GameSpeed::Scaled(FlightTime);
    if (duration <= 0) return;  // Instant: the piece is already on its spot
    engine::Node* node = piece->GetNode();
    const engine::Vec3 to = piece->GetData()->homePos;
    // Placed at the start right away, so the piece is not seen on its yard spot before the next
    // Update.
    node->SetLocalPosition(from);
    flights_.push_back({node, from, to, 0, duration});
}

void BoardEffects::Burst(engine::Vec3 at, engine::Color color) {
    engine::Node* board = board_.Get();
    const float duration = GameSpeed::Scaled(BurstTime);
    if (!board || duration <= 0) return;
    engine::Image* ring = FeelNodes::Shape(board, "Burst", engine::Shape::Ring, {BurstFrom, BurstFrom}, color, at);
    ring->radius = 4;
    // The colour is kept with its own alpha, because each frame's fade is worked out from the
    // original, not from the frame before.
    bursts_.push_back({ring->GetNode(), color, 0, duration});
}

// Lands the piece on its spot, if its node still exists.
void BoardEffects::EndFlight(Flight& f) {
    if (engine::Node* n = f.node.Get()) n->SetLocalPosition(f.to);
}

void BoardEffects::Update(float dt) {
    if (engine::Node* trail = trail_.Get()) {
        trailAge_ += dt;
        if (trailAge_ >= trailDuration_) {
            engine::Node::Destroy(trail, true);
            trail_ = nullptr;
        } else if (auto* fade = trail->GetComponent<engine::GroupOpacity>()) {
            fade->alpha = 1 - trailAge_ / trailDuration_;
        }
    }
    for (Flight& f : flights_) {
        engine::Node* n = f.node.Get();
        Piece* piece = n ? n->GetComponent<Piece>() : nullptr;
        // Moved on by the turn flow (a replay, a six out of the yard): the flight is over.
        if (!piece || !piece->GetData() || (atHome_ && !atHome_(*piece))) {
            // Marks the flight for the sweep after the loop, since erasing here would upset the
            // iteration. The node is not touched, so it stays where the turn flow put it.
            f.age = f.duration;
            continue;
        }
        f.age += dt;
        const float t = std::min(1.0f, f.age / f.duration);
        const engine::Vec3 line = f.from + (f.to - f.from) * Smooth(t);
        // A flight 200 long rises 60 at its middle and nothing at either end.
        const float lift = ArcLift * std::hypot(f.to.x - f.from.x, f.to.y - f.from.y) * std::sin(Pi * t);
        // The last step sets the target itself, because the sine of a rounded Pi is not quite
        // zero.
        n->SetLocalPosition(t >= 1 ? f.to : engine::Vec3{line.x, line.y + lift, line.z});
    }
    std::erase_if(flights_, [](const Flight& f) { return f.age >= f.duration; });
    for (Burst_& b : bursts_) {
        engine::Node* n = b.node.Get();
        if (!n) continue;
        b.age += dt;
        const float t = std::min(1.0f, b.age / b.duration);
        // The side goes from 12 to 70, passing 41 at half time, while the alpha below falls evenly
        // to zero.
        const float side = BurstFrom + (BurstTo - BurstFrom) * Smooth(t);
        n->GetComponent<engine::LayoutRect>()->size = {side, side};
        engine::Color c = b.color;
        c.a *= 1 - t;
        n->GetComponent<engine::Image>()->color = c;
        if (t >= 1) engine::Node::Destroy(n, true);
    }
    // Also drops rings whose node was destroyed from elsewhere, which the loop above skips without
    // ageing them.
    std::erase_if(bursts_, [](const Burst_& b) { return !b.node.Get() || b.age >= b.duration; });
}

// Flights are landed before the list is emptied, or their pieces would stay hanging in mid-air.
void BoardEffects::Clear() {
    for (Flight& f : flights_) EndFlight(f);
    flights_.clear();
    for (Burst_& b : bursts_)
        if (engine::Node* n = b.node.Get()) engine::Node::Destroy(n, true);
    bursts_.clear();
    if (engine::Node* trail = trail_.Get()) engine::Node::Destroy(trail, true);
    trail_ = nullptr;
}

}  // namespace match
