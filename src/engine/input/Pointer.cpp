#include "engine/input/Pointer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/SmallBuffer.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/PartKind.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/SceneHost.hpp"

namespace engine {
namespace {

struct Hit {
    Vec2 point;
    Node* found = nullptr;
};

// Kept on each node as its touch summary: whether its own image takes touches, whether something under it does.
enum : uint8_t { TouchKnown = 1, TouchSelf = 2, TouchBelow = 4 };

// Whether an image of its own takes touches; `live` leaves out images being destroyed, which the kept summary
// cannot follow.
bool OwnImageTakesTouches(const Node& n, bool live) {
    if (!NodeParts(n).Has(PartKind::Image)) return false;
    for (const auto& owned : n.Components()) {
        const Component* c = owned.get();
        const bool dying = live && c->IsDestroying();
        if (!dying && KindOf(*c) == PartKind::Image && static_cast<const Image*>(c)->raycastTarget) return true;
    }
    return false;
}

// Whatever its state: activity, destruction and scale are the walk's to check, as they change every frame.
// Every child is asked even once the answer is known, since a node keeps its summary only while they keep theirs.
uint8_t TouchesOf(const Node& n) {
    if (const uint8_t kept = n.TouchSummary()) return kept;
    uint8_t touches = TouchKnown;
    if (OwnImageTakesTouches(n, false)) touches |= TouchSelf;
    for (const auto& child : n.Children())
        if (TouchesOf(*child) & (TouchSelf | TouchBelow)) touches |= TouchBelow;
    n.KeepTouchSummary(touches);
    return touches;
}

// Same rectangles as drawing, walked in reverse drawing order (children from the last, each before its parent), so
// the first hit is the topmost and ends the walk: a tap on a button need not look at the panel under it.
bool HitWalk(Node* n, const Affine& parentWorld, Vec2 parentSize, Hit& hit) {
    if (!n->ActiveInHierarchy() || n->IsDestroying()) return false;
    // Most of the tree is labels, frames and decoration: passed over before any arithmetic.
    const uint8_t touches = TouchesOf(*n);
    if (!(touches & (TouchSelf | TouchBelow))) return false;
    const Affine world = parentWorld * n->LocalMatrix();
    // Scaled to nothing (a pop-up as its opening begins), it and everything under it cover no point; the
    // inverse of its transform would send every point to its origin.
    if (std::fabs(world.a * world.d - world.b * world.c) < 1e-12f) return false;
    const NodeParts parts(*n);
    const LayoutRect* rect = parts.Rect();
    const Vec2 size = rect ? rect->SizeIn(parentSize) : Vec2{};
    if (touches & TouchBelow) {
        const auto& children = n->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (HitWalk(it->get(), world, size, hit)) return true;
    }
    if (!(touches & TouchSelf) || !OwnImageTakesTouches(*n, true)) return false;
    const Rect local = rect ? rect->LocalRectIn(parentSize) : Rect{-50, -50, 100, 100};
    const Vec3 p = world.Inverse().Apply({hit.point.x, hit.point.y, 0});
    if (!local.Contains({p.x, p.y})) return false;
    hit.found = n;
    return true;
}

bool HasHandler(const Node* n) {
    for (const auto& c : n->Components())
        if (!c->IsDestroying() && AsPointerHandler(*c)) return true;
    return false;
}

}  // namespace

PointerHandler* AsPointerHandler(Component& c) {
    // A mix-in beside Component, so only a cast tells; a component's type never changes, so once is enough.
    if (!c.pointerHandlerKnown_) {
        c.pointerHandler_ = dynamic_cast<PointerHandler*>(&c);
        c.pointerHandlerKnown_ = true;
    }
    return c.pointerHandler_;
}

void NotifyPointerHandlers(Node* node, void (PointerHandler::*fn)()) {
    if (!node || node->IsDestroying() || !node->ActiveInHierarchy()) return;
    struct Entry {
        Ref<Component> ref;
        PointerHandler* handler = nullptr;
    };
    const auto& comps = node->Components();
    size_t count = 0;
    for (const auto& c : comps)
        if (!c->IsDestroying() && AsPointerHandler(*c)) ++count;
    if (count == 0) return;
    // A node has a handler or two: their snapshot fits without an allocation.
    SmallBuffer<Entry, 8> handlers(count);
    size_t taken = 0;
    for (const auto& c : comps)
        if (!c->IsDestroying())
            if (PointerHandler* h = AsPointerHandler(*c)) handlers[taken++] = {c.get(), h};
    for (Entry& e : handlers) {
        Component* c = e.ref.Get();
        // A handler may destroy or deactivate the node, or the next handler, on the way.
        if (!c || !c->IsEnabled() || !node->ActiveInHierarchy()) continue;
        (e.handler->*fn)();
    }
}

void PointerInput::Down(Vec2 p) {
    queue_.push_back({Kind::Down, p});
}
void PointerInput::Up(Vec2 p) {
    queue_.push_back({Kind::Up, p});
}
void PointerInput::Move(Vec2 p) {
    // A burst of motion within one frame counts once, at its last position.
    if (!queue_.empty() && queue_.back().kind == Kind::Move)
        queue_.back().pos = p;
    else
        queue_.push_back({Kind::Move, p});
}

void PointerInput::Reset() {
    queue_.clear();
    pressed_ = nullptr;
    hovered_ = nullptr;
    down_ = false;
}

Node* PointerInput::HitTest(Scene& scene, Vec2 canvasPos) const {
    Hit hit{canvasPos};
    const auto& roots = scene.Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (HitWalk(it->get(), Affine{}, Vec2{}, hit)) break;
    return hit.found;
}

Node* PointerInput::TargetAt(Scene& scene, Vec2 canvasPos) const {
    for (Node* n = HitTest(scene, canvasPos); n; n = n->Parent())
        if (HasHandler(n)) return n;
    return nullptr;
}

void PointerInput::Dispatch(Scene& scene) {
    if (queue_.empty()) return;
    // Events queued by handlers during delivery wait for the next frame.
    work_.clear();
    work_.swap(queue_);
    for (const Event& e : work_) {
        // Like a finger: without a press there is nothing under the pointer to notify.
        if (e.kind != Kind::Down && !down_) continue;
        Node* target = TargetAt(scene, e.pos);
        switch (e.kind) {
            case Kind::Down:
                pressedAt_ = e.pos;
                ++downs_;
                HandleDown(target);
                break;
            case Kind::Up:
                HandleUp(target);
                break;
            case Kind::Move:
                Hover(target);
                NotifyPointerHandlers(target, &PointerHandler::OnPointerMove);
                break;
        }
    }
    work_.clear();
}

void PointerInput::Hover(Node* target) {
    Node* old = hovered_.Get();
    if (old == target) return;
    hovered_ = target;
    NotifyPointerHandlers(old, &PointerHandler::OnPointerExit);
    NotifyPointerHandlers(target, &PointerHandler::OnPointerEnter);
}

void PointerInput::HandleDown(Node* target) {
    // A down without the up of the previous press (lost by the window) releases that press first.
    if (down_) HandleUp(nullptr);
    Hover(target);
    down_ = true;
    pressed_ = target;
    NotifyPointerHandlers(target, &PointerHandler::OnPointerDown);
}

void PointerInput::HandleUp(Node* target) {
    Hover(target);
    Node* pressed = pressed_.Get();
    pressed_ = nullptr;
    down_ = false;
    if (pressed) {
        NotifyPointerHandlers(pressed, &PointerHandler::OnPointerUp);
        // Skipped by the notifier when the up's handlers destroyed or hid the node.
        if (pressed == target) NotifyPointerHandlers(pressed, &PointerHandler::OnPointerClick);
    }
    // The finger is lifted: it leaves whatever it was over.
    Hover(nullptr);
}

Vec2 PointerInput::WindowToCanvas(Vec2 px, Vec2 window, Vec2 canvas) {
    if (!(window.x > 0) || !(window.y > 0) || !(canvas.x > 0) || !(canvas.y > 0)) {
        const float far = std::numeric_limits<float>::max();
        return {far, far};
    }
    const float scale = std::min(window.x / canvas.x, window.y / canvas.y);
    const Vec2 offset{(window.x - canvas.x * scale) * 0.5f, (window.y - canvas.y * scale) * 0.5f};
    return {(px.x - offset.x) / scale - canvas.x * 0.5f, canvas.y * 0.5f - (px.y - offset.y) / scale};
}

Vec2 CanvasPositionOf(const Node* node) {
    if (!node) return {};
    const Vec2 c = Image::RectOf(node).Center();
    const Vec3 w = node->LocalToWorld({c.x, c.y, 0});
    return {w.x, w.y};
}

void Tap(const Node* node) {
    const Vec2 p = CanvasPositionOf(node);
    SceneHost* host = node ? node->Host() : nullptr;
    if (!host) return;
    PointerInput& input = host->Pointer();
    input.Down(p);
    input.Up(p);
}

}  // namespace engine
