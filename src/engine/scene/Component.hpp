#pragma once

#include <cstdint>
#include <limits>

#include "engine/scene/Object.hpp"

namespace engine {

class Node;
class Lifecycle;
class PointerHandler;
enum class PartKind : uint8_t;

// Behaviour attached to a node. Lifecycle, in the order the engine calls it:
//   OnCreate   once, right after the component and its whole tree were built;
//   OnEnable   right after OnCreate when the node is active in the hierarchy, then on every activation;
//   OnStart    once, in the first frame that begins after the component was created (while active);
//   OnUpdate   every frame while active, after OnStart, with the scaled delta;
//   OnDisable  on every deactivation, and before OnDestroy when it was enabled;
//   OnDestroy  once, when the node is freed at the end of the frame.
class Component : public Object {
public:
    ~Component() override;

    Node* GetNode() const { return node_; }
    bool IsEnabled() const { return enabled_; }  // OnEnable ran last (not OnDisable)
    bool IsStarted() const { return started_; }
    // "Never, unless something happens" for waits such as UpdateDueIn.
    static constexpr double Forever = std::numeric_limits<double>::infinity();
    // Counts the components freed before they ever started: while it stands still, every component waiting to
    // start is still there.
    static uint64_t UnstartedFrees() { return unstartedFrees_; }
    // The display canvas changed its size (the screen turned): called on every component of the scene, parents'
    // before their children's, whether or not its node is active.
    virtual void OnCanvasChanged() {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate(float dt) { (void)dt; }
    virtual void OnDestroy() {}
    // Components that override OnUpdate return true here so the frame loop visits them. Asked once per
    // component, so the answer must not change.
    virtual bool WantsUpdate() const { return false; }
    // Scaled seconds the next OnUpdate may wait, seen after this frame, if nothing else happens: 0 (the default)
    // for every frame, Forever when only events change what the updates do. A window with nothing moving
    // sleeps that long; a frame in which anything happened is always followed by another.
    virtual double UpdateDueIn() const { return 0; }

private:
    friend class Node;
    friend class Lifecycle;
    // WantsUpdate(), asked once and kept.
    bool AsksForUpdates() {
        if (wantsUpdate_ < 0) wantsUpdate_ = WantsUpdate() ? 1 : 0;
        return wantsUpdate_ > 0;
    }
    friend PartKind KindOf(const Component& c);
    friend PartKind ClassifyPart(const Component& c);
    friend PointerHandler* AsPointerHandler(Component& c);
    Node* node_ = nullptr;
    bool created_ = false;
    bool enabled_ = false;
    bool started_ = false;
    // Left the start queue unstarted, its node inactive: its node queues it again when it becomes active.
    bool waitsForNode_ = false;
    bool destroyedCalled_ = false;
    // Which drawing part this is, plus one; 0 until first asked (a component's type never changes). Kept here so
    // that the per-frame walks read it beside the flags they read anyway.
    mutable uint8_t partKind_ = 0;
    int8_t wantsUpdate_ = -1;  // WantsUpdate() once asked; -1 before
    // Itself as a PointerHandler, once asked (then pointerHandlerKnown_). Pointer dispatch asks of every component
    // on the way, for every touch.
    bool pointerHandlerKnown_ = false;
    PointerHandler* pointerHandler_ = nullptr;
    static inline uint64_t unstartedFrees_ = 0;  // main thread only, like the tree
};

}  // namespace engine
