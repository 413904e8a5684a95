#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/GameData.hpp"

namespace match {

class Piece;

// What just happened, drawn on the board and gone soon after: the last move's trail, a captured piece's
// flight home along an arc, and bursts where a capture or a finish happened. Advanced by Update with the
// frame's game time; it moves only nodes the turn flow has finished with.
class BoardEffects {
public:
    static constexpr float TrailFade = 0.9f;   // seconds at Normal speed
    static constexpr float FlightTime = 0.6f;  // seconds at Normal speed
    static constexpr float BurstTime = 0.45f;

    // Effects live under `board`, the trail just beneath `pieceLayer` so pieces stay on top. `atHome` tells
    // whether the match still has a piece in its yard: a flight ends when the piece is moved on.
    void Attach(engine::Node* board, engine::Node* pieceLayer, std::function<bool(const Piece&)> atHome);
    // Marks the cells a move walked (in order), replacing the last trail; it fades out over TrailFade.
    void Trail(const std::vector<engine::Vec3>& cells, ColorEnum color);
    // Sends `piece` (already back in its yard in its record) from `from` to its yard spot along an arc.
    void Fly(Piece* piece, engine::Vec3 from);
    void Burst(engine::Vec3 at, engine::Color color);
    void Update(float dt);
    // Drops every effect at once; pieces in flight land on their spots.
    void Clear();

    bool TrailShown() const;
    size_t Flights() const { return flights_.size(); }
    size_t Bursts() const { return bursts_.size(); }
    // Something still fades, flies or bursts: Update has work every frame.
    bool Running() const;

private:
    struct Flight {
        engine::Ref<engine::Node> node;
        engine::Vec3 from, to;
        float age = 0, duration = 0;
    };
    struct Burst_ {
        engine::Ref<engine::Node> node;
        engine::Color color;
        float age = 0, duration = 0;
    };
    void EndFlight(Flight& f);

    engine::Ref<engine::Node> board_, pieceLayer_, trail_;
    std::function<bool(const Piece&)> atHome_;
    float trailAge_ = 0, trailDuration_ = 0;
    std::vector<Flight> flights_;
    std::vector<Burst_> bursts_;
};

}  // namespace match
