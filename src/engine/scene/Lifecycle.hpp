#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {

class Node;
class Scene;

// The lifecycle queues of one frame loop: components waiting for their first frame, the every-frame walk, and
// nodes and scenes waiting to be freed at the end of the frame. The loop says when each step runs.
class Lifecycle {
public:
    Lifecycle();
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Created in `frame`: starts in the first later frame in which it is active.
    void NotifyCreated(Component& c, uint64_t frame) { pendingStart_.push_back({c.Id(), &c, frame}); }
    // Left the queue under an inactive node, which is now active: starts in the next pass.
    void NotifyWoken(Component& c) { pendingStart_.push_back({c.Id(), &c, 0}); }
    void QueueFree(std::unique_ptr<Node> node);
    void QueueDestroyInPlace(Node& node) { pendingDestroy_.push_back(&node); }
    // A scene that is no longer current; freed with the destroyed nodes.
    void Retire(std::unique_ptr<Scene> scene);

    // True when any component started.
    bool RunStarts(uint64_t frame);
    void RunUpdates(const Scene& scene, float dt);
    // The soonest UpdateDueIn of the components this frame's updates visited; valid until the flush.
    double NextUpdateIn() const;
    // True when the flush frees anything.
    bool HasDestroyed() const { return !freeQueue_.empty() || !pendingDestroy_.empty() || !oldScenes_.empty(); }
    void FlushDestroyed();

private:
    struct PendingStart {
        uint64_t id;
        Component* component;
        uint64_t createdInFrame;  // frames that began after this one start it
    };
    static void FreeTree(std::unique_ptr<Node> node);
    void CollectUpdates(const Scene& scene);

    std::vector<PendingStart> pendingStart_;
    std::vector<Component*> updateList_;
    const Scene* listScene_ = nullptr;  // whose walk the list holds, at which Node::TreeVersion()
    uint64_t listVersion_ = 0;
    uint64_t freesSeen_ = 0;  // Component::UnstartedFrees() when the waiting components were last looked up
    std::vector<PendingStart> batch_;  // the pass under way
    std::vector<Node*> walk_;
    std::vector<std::unique_ptr<Node>> freeQueue_;
    std::vector<Node*> pendingDestroy_;  // destroyed in place, released at the flush
    std::vector<std::unique_ptr<Scene>> oldScenes_;
};

}  // namespace engine
