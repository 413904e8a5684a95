#include "engine/time/DelayedCalls.hpp"

#include <utility>

#include "engine/scene/Component.hpp"

namespace engine {

void DelayedCalls::Add(Component* owner, uint64_t frame, double due, std::function<void()> action) {
    if (!owner || owner->IsDestroying()) return;
    calls_.push_back({owner->Id(), owner, frame, due, std::move(action)});
}

void DelayedCalls::Run(uint64_t frame, double now) {
    if (calls_.empty()) return;
    std::vector<Call> batch;
    batch.swap(calls_);
    std::vector<Call> keep;
    for (auto& c : batch) {
        if (Object::Find(c.ownerId) != c.owner || c.owner->IsDestroying()) continue;
        const bool due = frame > c.startFrame && (c.due < 0 || now + 1e-6 >= c.due);
        if (!due) {
            keep.push_back(std::move(c));
            continue;
        }
        if (c.action) c.action();
    }
    // Calls started by the actions above come after the ones still waiting.
    for (auto& c : calls_) keep.push_back(std::move(c));
    calls_.swap(keep);
}

}  // namespace engine
