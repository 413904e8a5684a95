/*
 * Keeps tweens in two lists: a new one waits in a queue, and the next update moves it to the
 * running list and steps that list in order. Ending a tween only marks it, and a later sweep in
 * the update removes it. Until then the kills, lookups and counts skip whatever is marked ended or
 * has become a member, and they search both lists, so a waiting tween is already found.
 */
#include "engine/tween/TweenManager.hpp"

#include <algorithm>
#include <limits>

#include "engine/scene/Object.hpp"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(TweenPtr tween) {
    if (!tween || tween->registered_ || tween->member_ || tween->ended_) return;
    tween->registered_ = true;
    added_.push_back(std::move(tween));
}

bool TweenManager::Update(float dt) {
    bool changed = !added_.empty();
    // A tween that ended or became a member while it waited is not moved over, and the clear below
    // drops it.
    for (auto& t : added_)
        if (!t->member_ && !t->ended_) running_.push_back(std::move(t));
    added_.clear();
    // With dt at 0 nothing is stepped, yet waiting tweens still move over and ended ones are still
    // swept.
    if (dt > 0) {
        // Callbacks only add to added_ and only mark tweens ended, so running_ keeps every tween of this
        // range alive and in place until the sweep below.
        const size_t count = running_.size();
        for (size_t i = 0; i < count; ++i) {
            Tween* t = running_[i].get();
            if (t->ended_ || t->member_ || (pacedResting_ && t->Pace() > 0)) continue;
            t->StepAlone(dt);
        }
    }
    changed = std::erase_if(running_, [](const TweenPtr& t) { return t->ended_ || t->member_; }) > 0 || changed;
    return changed;
}

double TweenManager::NextStepIn() const {
    if (!added_.empty()) return 0;
    double in = std::numeric_limits<double>::infinity();
    for (const auto& t : running_) {
        if (t->ended_ || t->member_ || (pacedResting_ && t->Pace() > 0)) continue;
        // Pace counts steps a second: paces of 10 and 20 give waits of 0.1 and 0.05, so 0.05 is
        // returned.
        if (t->Pace() <= 0) return 0;
        in = std::min(in, 1.0 / t->Pace());
    }
    return in;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    // A snapshot: tweens started by the callbacks of the ones killed here are left alone.
    std::vector<TweenPtr> hit;
    for (const auto* list : {&running_, &added_})
        for (const auto& t : *list)
            if (!t->ended_ && !t->member_ && pred(*t)) hit.push_back(t);
    int count = 0;
    for (auto& t : hit) {
        // A callback of an earlier kill may have ended this one, which must not be counted again.
        if (t->ended_ || t->member_) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::Kill(const std::string& id, bool complete) {
    return KillWhere([&](const Tween& t) { return t.Id() == id; }, complete);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const uint64_t id = target->Id();
    return KillWhere([id](const Tween& t) { return t.TargetId() == id; }, complete);
}

void TweenManager::KillAll() {
    KillWhere([](const Tween&) { return true; }, false);
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const uint64_t id = target->Id();
    for (const auto* list : {&running_, &added_})
        for (const auto& t : *list)
            if (!t->ended_ && !t->member_ && t->TargetId() == id) return true;
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&running_, &added_})
        for (const auto& t : *list)
            if (!t->ended_ && !t->member_) ++n;
    return n;
}

}  // namespace engine
