#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

// Calls owned by a component, run when their time has come on the scaled clock; dropped with their owner.
class DelayedCalls {
public:
    // Never runs in the frame it was asked in; due <= 0 means the next frame.
    void Add(Component* owner, uint64_t frame, double due, std::function<void()> action);
    // Runs the calls due at `now` in `frame`; calls added by them wait behind the ones still pending.
    // True when any ran or was dropped with its owner.
    bool Run(uint64_t frame, double now);
    // Scaled seconds from `now` until the first call is due: 0 for one that waits for the next frame,
    // infinity when none waits.
    double NextDueIn(double now) const;
    size_t Pending() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    struct Call {
        uint64_t ownerId;
        Component* owner;
        uint64_t startFrame;
        double due;  // scaled time; <= 0 means "next frame"
        std::function<void()> action;
    };
    std::vector<Call> calls_;
};

}  // namespace engine
