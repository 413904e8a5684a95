#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/tween/Tween.hpp"

namespace engine {

// Runs the tweens that play on their own (not those inside a sequence), in the order they were added.
class TweenManager;

// The manager that runs tweens of `target`: its scene's for a node or component, else the main loop's.
// Null when nothing runs.
TweenManager* ManagerFor(const Object* target);

class TweenManager {
public:
    TweenManager();
    ~TweenManager();  // remaining tweens are dropped without callbacks
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Scaled seconds; 0 freezes everything. Tweens added during the update start on the next one.
    // True when tweens started or ended in it.
    bool Update(float dt);
    // Scaled seconds until a tween needs its next step: 0 while one wants every frame (or waits to start),
    // the longest wait its pace allows when only paced tweens run, infinity when none runs.
    double NextStepIn() const;
    // While resting, paced tweens (the endless decorative ones) hold where they stand and ask for no step; the
    // others run. They go on from there when the rest ends.
    void SetPacedResting(bool resting) { pacedResting_ = resting; }
    bool PacedResting() const { return pacedResting_; }

    // These act on tweens playing on their own; a sequence's members are reached through the sequence.
    // Each returns how many tweens it ended.
    int Kill(const std::string& id, bool complete = false);
    int KillTarget(const Object* target, bool complete = false);
    void KillAll();
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;

    void Add(TweenPtr tween);  // used by the factories; a tween is added once

private:
    template <class Pred>
    int KillWhere(Pred pred, bool complete);

    std::vector<TweenPtr> running_;
    std::vector<TweenPtr> added_;  // start on the next update
    bool pacedResting_ = false;
};

}  // namespace engine
