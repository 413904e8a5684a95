/*
 * Keeps one queue of actions tied to components. Run takes the whole queue out, fires or drops
 * entries, and puts the waiting ones back in their order.
 */
#include "engine/time/DelayedCalls.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/scene/Component.hpp"

namespace engine {

void DelayedCalls::Add(Component* owner, uint64_t frame, double due, std::function<void()> action) {
    if (!owner || owner->IsDestroying()) return;
    calls_.push_back({owner->Id(), owner, frame, due, std::move(action)});
}

bool DelayedCalls::Run(uint64_t frame, double now) {
    if (calls_.empty()) return false;
    // Actions may call Add, which would otherwise grow the vector being looped over.
    std::vector<Call> batch;
    batch.swap(calls_);
    std::vector<Call> keep;
    for (auto& c : batch) {
        // The id lookup comes first, so a pointer that no longer matches is never dereferenced.
        if (Object::Find(c.ownerId) != c.owner || c.owner->IsDestroying()) continue;
        const bool due = frame > c.startFrame && (c.due < 0 || now + 1e-6 >= c.due);
        if (!due) {
            keep.push_back(std::move(c));
            continue;
        }
        if (c.action) c.action();
    }
    // Moving entries out leaves batch.size() unchanged, so a smaller keep means something ran or
    // was dropped.
    const bool changed = keep.size() != batch.size() || !calls_.empty();
    // Calls started by the actions above come after the ones still waiting.
    for (auto& c : calls_) keep.push_back(std::move(c));
    calls_.swap(keep);
    return changed;
}

double DelayedCalls::NextDueIn(double now) const {
    double in = std::numeric_limits<double>::infinity();
    for (const Call& c : calls_) {
        if (c.due < 0) return 0;
        in = std::min(in, std::max(0.0, c.due - now));
    }
    return in;
}

}  // namespace engine
