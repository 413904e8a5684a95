/*
 * Keeps a tree of nodes in which a unique_ptr in the parent's children_ or the scene's roots_ owns
 * each attached node, while parent_ and scene_ are plain back pointers that moves must keep in
 * step. Moves and detaching destruction go through Release, which hands ownership to the new list
 * or to the host's free queue. Components are attached, created and enabled here, and the host is
 * told so that it can start them later. Changes also bump or clear what other walks cache: the
 * tree version, the draw flags and the touch summaries.
 */
#include "engine/scene/Node.hpp"

#include <algorithm>

#include "engine/scene/SceneHost.hpp"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

// A scene without a host of its own falls back to the main one as well. The result can still be
// null, so callers test it.
SceneHost* Node::Host() const {
    return scene_ && scene_->host_ ? scene_->host_ : SceneHost::Main();
}

namespace {
// Without any host (no frame loop) there is no next frame to start in nor an end of frame to free at.
void NotifyCreated(const Node& node, Component& c) {
    if (SceneHost* host = node.Host()) host->NotifyCreated(c);
}
}  // namespace
Node::~Node() {
    // Children before components, so a child never sees a half-freed parent.
    children_.clear();
    components_.clear();
}

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->IsDestroying()) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "a//b/" finds the same node as "a/b". ".." has no special meaning
// and is looked up as a child's name. The first missing part makes n null and ends the walk.
Node* Node::FindPath(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") n = n->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::FindInDescendants(std::string_view name) const {
    for (auto& c : children_) {
        if (c->IsDestroying()) continue;
        if (c->name_ == name) return c.get();
        if (Node* f = c->FindInDescendants(name)) return f;
    }
    return nullptr;
}

Node* Node::AddChild(std::string name) {
    auto n = std::make_unique<Node>(std::move(name));
    Node* raw = n.get();
    raw->parent_ = this;
    raw->scene_ = scene_;
    // Copying the parent's state is enough: activeSelf_ starts true and the new node has no
    // components to call back.
    raw->activeInHierarchy_ = activeInHierarchy_;
    if (IsDestroying()) raw->MarkDestroyingRecursive();
    children_.push_back(std::move(n));
    NoteDrawChildren();
    NoteTouchChange();
    return raw;
}

// Returns null when no list holds the node, as on a second call: scene_ stays set after a release,
// but the search of roots_ then finds nothing. SetParent and Destroy rely on that answer.
std::unique_ptr<Node> Node::Release() {
    if (SubtreeAsksForUpdates()) NoteTreeChange();
    std::unique_ptr<Node> out;
    auto take = [&](std::vector<std::unique_ptr<Node>>& v) {
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
        if (it != v.end()) {
            out = std::move(*it);
            v.erase(it);
        }
    };
    if (parent_) {
        take(parent_->children_);
        parent_->NoteDrawChildren();
        parent_->NoteTouchChange();
        parent_ = nullptr;
    } else if (scene_) {
        take(scene_->roots_);
    }
    return out;
}

void Node::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_ && parent) {  // already there: just move to the end
        SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
        return;
    }
    for (Node* p = parent; p; p = p->parent_) assert(p != this && "a node cannot become its own descendant");
    // Read before Release, which clears parent_ and with it the transforms above this node.
    const Vec3 world = WorldPosition();
    Scene* scene = parent ? parent->scene_ : scene_;
    std::unique_ptr<Node> self = Release();
    if (!self) return;  // already detached for destruction
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
        parent->NoteDrawChildren();
        parent->NoteTouchChange();
    } else if (scene) {
        scene->roots_.push_back(std::move(self));
    } else {
        return;  // no scene to hold it; cannot happen for nodes made through a scene
    }
    SetSceneRecursive(scene);
    if (parent && parent->IsDestroying()) MarkDestroyingRecursive();
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
    // Must follow the assignment of parent_, as it converts through the new parent. World x 5
    // under a parent at x 2 with scale 2 and no rotation gives local x (5 - 2) / 2 = 1.5.
    if (worldPositionStays) SetWorldPosition(world);
}

// A node that no list holds also answers 0, so 0 alone does not prove it comes first.
int Node::SiblingIndex() const {
    const auto* v = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!v) return 0;
    for (size_t i = 0; i < v->size(); ++i)
        if ((*v)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* v = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!v || v->empty()) return;
    const int cur = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(v->size()) - 1);
    if (index == cur) return;
    auto self = std::move((*v)[cur]);
    v->erase(v->begin() + cur);
    // The index is the final position, counted after the erase: moving A to 2 in A B C D leaves B
    // C D, then B C A D.
    v->insert(v->begin() + index, std::move(self));
    if (parent_) parent_->NoteDrawChildren();
    if (SubtreeAsksForUpdates()) NoteTreeChange();
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the effective state stays the same, since everything below already agrees with it.
// Thus SetActive under an inactive parent only records activeSelf_.
void Node::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    NoteDrawChange();
    // Callbacks may add components or children; walk by index over what was there.
    SceneHost* host = now ? Host() : nullptr;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // A callback may switch this node again. The nested call has then dealt with the
        // components, so the outer loop skips the rest.
        if (!c->created_ || c->IsDestroying() || activeInHierarchy_ != now) continue;
        if (host && c->waitsForNode_) {  // the start queue left it out while its node was inactive
            c->waitsForNode_ = false;
            host->NotifyWoken(*c);
        }
        if (now != c->enabled_ && c->AsksForUpdates()) NoteTreeChange();
        if (now && !c->enabled_) {
            // Set before the callback, so that a nested refresh does not enable the component
            // twice.
            c->enabled_ = true;
            c->OnEnable();
        } else if (!now && c->enabled_) {
            c->enabled_ = false;
            c->OnDisable();
        }
    }
    ForEachChildStill([this](Node& ch) { ch.RefreshActive(activeInHierarchy_); });
}

// Only the z share of the normalised axis counts: axis (0, 0, -2) with 90 degrees turns by -90. A
// near-zero axis has no direction and is ignored before the division.
void Node::Rotate(Vec3 axis, float degrees) {
    const float len = axis.Length();
    if (len <= 1e-6f) return;
    const float turned = rotationZ_ + degrees * (axis.z / len);
    SetLocalRotation(turned);
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const Node* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

// A node's position is expressed in its parent's space, so its own rotation and scale play no
// part.
Vec3 Node::WorldPosition() const { return parent_ ? parent_->WorldMatrix().Apply(localPosition_) : localPosition_; }

void Node::SetWorldPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->WorldToLocal(p) : p); }

Vec3 Node::WorldToLocal(Vec3 worldPoint) const { return WorldMatrix().Inverse().Apply(worldPoint); }
Vec3 Node::LocalToWorld(Vec3 localPoint) const { return WorldMatrix().Apply(localPoint); }

Component* Node::AttachComponent(std::unique_ptr<Component> c, bool runCreate) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    partsSummary_ = 0;
    anyUpdates_ = -1;
    NoteDrawChange();
    NoteTouchChange();
    // On a dying node the component is never created, and with created_ still false FreeTree calls
    // neither OnDisable nor OnDestroy on it.
    if (IsDestroying()) {
        raw->MarkDestroying();
        return raw;
    }
    if (runCreate) {
        raw->created_ = true;
        // Queued before OnCreate, so components that OnCreate adds line up behind this one for
        // their start.
        NotifyCreated(*this, *raw);
        raw->OnCreate();
        // Tested again because OnCreate may have destroyed the component, or toggled the node and
        // so enabled it already.
        if (activeInHierarchy_ && !raw->enabled_ && !raw->IsDestroying()) {
            raw->enabled_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

// A node's components are created and enabled before its children's. The created_ test lets this
// run over a partly created tree without repeating callbacks.
void Node::RunCreation() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->created_ || c->IsDestroying()) continue;
        c->created_ = true;
        NotifyCreated(*this, *c);
        c->OnCreate();
        if (activeInHierarchy_ && !c->enabled_ && !c->IsDestroying()) {
            c->enabled_ = true;
            c->OnEnable();
        }
    }
    ForEachChildStill([](Node& ch) { ch.RunCreation(); });
}

void Node::MarkDestroyingRecursive() {
    MarkDestroying();
    for (auto& c : components_) c->MarkDestroying();
    for (auto& ch : children_) ch->MarkDestroyingRecursive();
}

// Lets a subtree without updating components move without forcing the update list to be collected
// again.
bool Node::SubtreeAsksForUpdates() {
    for (auto& c : components_)
        if (c->AsksForUpdates()) return true;
    for (auto& ch : children_)
        if (ch->SubtreeAsksForUpdates()) return true;
    return false;
}

void Node::Destroy(Node* node, bool detach) {
    if (!node) return;
    SceneHost* host = node->Host();
    if (node->IsDestroying()) {
        // Already marked, perhaps in place: a later call with detach can still take it out of its
        // owner at once.
        if (detach && (node->parent_ || node->scene_)) {
            if (auto owned = node->Release(); owned && host) host->QueueFree(std::move(owned));
        }
        return;
    }
    node->MarkDestroyingRecursive();
    node->NoteDrawChange();
    if (!host) return;
    if (detach) {
        if (auto owned = node->Release()) {
            host->QueueFree(std::move(owned));
            return;
        }
    }
    // The node stays in its owner's list until the flush, and the name look-ups skip it by its
    // mark.
    host->QueueDestroyInPlace(*node);
}

// ---- Scene

Scene::Scene(std::string name, SceneHost* host) : name_(std::move(name)), host_(host) {}
Scene::~Scene() = default;

Node* Scene::CreateRoot(std::string name) {
    auto n = std::make_unique<Node>(std::move(name));
    n->scene_ = this;
    roots_.push_back(std::move(n));
    return roots_.back().get();
}

// The node must not be null. Its scene is set before RefreshActive, because components woken there
// reach their host through it.
Node* Scene::AdoptRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    raw->parent_ = nullptr;
    raw->SetSceneRecursive(this);
    roots_.push_back(std::move(node));
    if (raw->SubtreeAsksForUpdates()) Node::NoteTreeChange();
    raw->RefreshActive(true);
    return raw;
}

Node* Scene::Find(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->IsDestroying()) continue;
        if (r->Name() == name) return r.get();
        if (Node* f = r->FindInDescendants(name)) return f;
    }
    return nullptr;
}

void Scene::DestroyAll() {
    // Copied first, because each detaching Destroy erases from roots_ and would upset a loop over
    // it.
    std::vector<Node*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    for (Node* r : roots) Node::Destroy(r, true);
}

}  // namespace engine
