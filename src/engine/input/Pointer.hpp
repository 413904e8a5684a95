#pragma once

#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

class Scene;
class Node;
class Scene;
class Component;

// Mix-in for components that answer pointer input (a component derives from Component and this).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerMove() {}
};

// The single pointer, in canvas units, treated as a finger (a mouse button counts as one): it is over
// a node only while pressed. Events are queued and delivered in Dispatch (step 2 of the frame), in order:
//   down   to the touched node (the first node with handlers from the topmost touch target upwards),
//          after the enter of that node;
//   up     to the node that got the down, wherever the pointer is released;
//   click  after the up, only when released over that same node;
//   enter / exit when the pressed pointer comes over / leaves a node, move while it moves over it;
//          lifting it is an exit of the node it is over (after the up and click).
// A node destroyed or deactivated in between gets nothing. Moves without a press notify nobody,
// so merely passing the mouse over a button never disturbs it.
class PointerInput {
public:
    void Down(Vec2 canvasPos);
    void Up(Vec2 canvasPos);
    void Move(Vec2 canvasPos);
    void Dispatch(Scene& scene);

    // The topmost active node whose image intercepts touches at that point, or nullptr.
    Node* HitTest(Scene& scene, Vec2 canvasPos) const;
    // The node that receives the events of a touch at that point: the hit node or its first ancestor with handlers.
    Node* TargetAt(Scene& scene, Vec2 canvasPos) const;

    Node* Pressed() const { return pressed_.Get(); }
    // Where the last press went down, in canvas units: a handler of its click may ask what the finger meant.
    Vec2 PressedAt() const { return pressedAt_; }
    // Presses delivered so far, on a node or not: a field being typed in ends at a press anywhere else.
    uint64_t Downs() const { return downs_; }
    Node* Hovered() const { return hovered_.Get(); }
    bool HasPending() const { return !queue_.empty(); }
    // Forgets the press and hover without notifying anyone (a scene switch).
    void Reset();

    // Window pixels (origin top left, y down) to canvas units, for the canvas fitted into the window with
    // letterbox bars. A window without area maps everything far outside the canvas.
    static Vec2 WindowToCanvas(Vec2 windowPx, Vec2 windowSize, Vec2 canvas = {1920, 1080});

private:
    enum class Kind { Down, Up, Move };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    void Hover(Node* target);
    void HandleDown(Node* target);
    void HandleUp(Node* target);

    std::vector<Event> queue_;
    std::vector<Event> work_;
    Ref<Node> pressed_;
    Ref<Node> hovered_;
    bool down_ = false;
    Vec2 pressedAt_;
    uint64_t downs_ = 0;
};

// The component as a pointer handler, or nullptr; the type is looked at once per component.
PointerHandler* AsPointerHandler(Component& c);

// Calls `fn` on every live pointer handler of `node` (a snapshot: handlers may change the tree).
void NotifyPointerHandlers(Node* node, void (PointerHandler::*fn)());

// Test and automation helpers: the canvas position of the centre of a node's rectangle, and a
// press and release there through the real dispatch (delivered on the next Tick).
Vec2 CanvasPositionOf(const Node* node);
void Tap(const Node* node);

}  // namespace engine
