#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/SmallBuffer.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

class Scene;
class SceneHost;

// A named scene node. Owns its children and components. Local values are relative to the parent.
class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // ---- identity and tree
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Node* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    // Its scene's host; a node outside any scene (a tree being built) is run by the main one.
    SceneHost* Host() const;

    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    Node* FindChild(std::string_view name) const;  // direct child by name
    // Path of names below this node, "a/b/c"; "" or "." is this node.
    Node* FindPath(std::string_view path) const;
    Node* FindInDescendants(std::string_view name) const;  // depth first, self excluded

    // Creates a child at the end of the child list.
    Node* AddChild(std::string name);
    // Moves this node under `parent` (nullptr: a root of the scene), as its last child.
    // worldPositionStays keeps the world position (rotation and scale keep their local values).
    void SetParent(Node* parent, bool worldPositionStays = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range

    // ---- activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Counts changes to what the every-frame walk finds: a component that asks for updates started, freed, or
    // moved, reordered, activated or deactivated with its node. While it stands still, the walk finds the same.
    static uint64_t TreeVersion() { return treeVersion_; }
    static void NoteTreeChange() { ++treeVersion_; }

    // ---- transform
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        NoteDrawMove();
    }
    float LocalRotation() const { return rotationZ_; }  // degrees about z, counter-clockwise
    void SetLocalRotation(float degrees) {
        if (degrees == rotationZ_) return;
        rotationZ_ = degrees;
        NoteDrawMove();
    }
    // Turns about an axis in local space; only the z component matters in 2D (the sign picks the sense).
    void Rotate(Vec3 axis, float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        NoteDrawMove();
    }

    Affine LocalMatrix() const { return Affine::Trs(localPosition_, rotationZ_, localScale_); }
    Affine WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec3 WorldToLocal(Vec3 worldPoint) const;  // a world point in this node's local space
    Vec3 LocalToWorld(Vec3 localPoint) const;

    // ---- components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), true);
        return raw;
    }
    // Attaches without running OnCreate yet (templates create a whole tree first).
    Component* AttachComponent(std::unique_ptr<Component> c, bool runCreate);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {  // self first, then ancestors
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {  // self first, then descendants depth first
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // What the drawing and hit-testing walks found among the components, kept for them so that a frame does not
    // look at every component of every node again; 0 until they first look. Attaching a component clears it
    // (components leave only with their node).
    uint32_t PartsSummary() const { return partsSummary_; }
    void KeepPartsSummary(uint32_t summary) const { partsSummary_ = summary; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    // What hit testing found about touch targets in the subtree, kept so that its walks skip subtrees without one;
    // 0 until it looks. A node keeps one only while all its descendants do: NoteTouchChange clears the node's and
    // every ancestor's, and runs on whatever can change the answer (a component attached, an image's
    // raycastTarget set, a child added, moved in or taken out).
    uint8_t TouchSummary() const { return touchSummary_; }
    void KeepTouchSummary(uint8_t summary) const { touchSummary_ = summary; }
    void NoteTouchChange() {
        for (Node* n = this; n && n->touchSummary_; n = n->parent_) n->touchSummary_ = 0;
    }

    // ---- drawing
    // Tells the display list that what this node itself draws changed: a field of a part, its activity, a part
    // attached (a change of its transform is told apart: a move alone keeps the subtree's items). The setters here
    // and the parts' fields call it; whoever changes a drawn value by other means must too, or the next frame shows
    // the old one.
    void NoteDrawChange() {
        if (drawDirty_ & DrawSelf) return;
        drawDirty_ |= DrawSelf;
        NoteDrawBelow();
    }

    // ---- destruction
    // Marks this node and its subtree destroyed; they are freed at the end of the frame.
    // detach removes it from its parent's children at once.
    static void Destroy(Node* node, bool detach = false);

    // Runs OnCreate and then OnEnable (when active) for every component of the subtree not yet created,
    // in tree order. Used after building a tree from a template.
    void RunCreation();

private:
    friend class Scene;
    friend class Lifecycle;
    friend class DisplayListBuilder;
    // What changed since the display list was last built: the node's own drawing, its list of children, something
    // below it, or only its transform (a moving sprite: its subtree's items keep all but their world transforms).
    // Each set bit is also marked as "below" on every ancestor.
    enum : uint8_t { DrawSelf = 1, DrawChildren = 2, DrawBelow = 4, DrawMoved = 8 };
    void NoteDrawMove() {
        if (drawDirty_ & (DrawSelf | DrawMoved)) return;
        drawDirty_ |= DrawMoved;
        NoteDrawBelow();
    }
    void NoteDrawChildren() {
        if (drawDirty_ & DrawChildren) return;
        drawDirty_ |= DrawChildren;
        NoteDrawBelow();
    }
    void NoteDrawBelow() {
        for (Node* p = parent_; p && !(p->drawDirty_ & DrawBelow); p = p->parent_) p->drawDirty_ |= DrawBelow;
    }
    // What the last build made of this node, for the next one to keep when nothing changed.
    struct DrawMemo {
        Affine world;            // handed to the children
        Vec2 size;               // the layout size handed to the children
        float alpha = 0;         // the group opacity handed to the children
        uint64_t cacheRoot = 0;  // the cache root handed to the children
        uint32_t own = 0;        // items of the node itself
        uint32_t items = 0;      // items of the whole subtree, its own first
        uint32_t roots = 0;      // cache roots of the whole subtree
        uint32_t epoch = 0;      // the build it belongs to; another means unknown
        bool shown = false;      // false when the walk stopped at this node (inactive, transparent, destroyed)
        bool opensCache = false;  // its subtree is a static run of its own
        // Its children as drawn, in order, with what each drew: what a change to the children keeps or drops.
        struct Kid {
            uint64_t id = 0;
            uint32_t items = 0, roots = 0;
        };
        std::vector<Kid> kids;
    };
    void SetSceneRecursive(Scene* s);
    // Calls `fn` for each child there now that is still a child when its turn comes: callbacks on the way may add,
    // move or free children. Most nodes have a few, copied without an allocation.
    template <class F>
    void ForEachChildStill(F&& fn) {
        SmallBuffer<Node*, 16> kids(children_.size());
        for (size_t i = 0; i < kids.size(); ++i) kids[i] = children_[i].get();
        for (Node* kid : kids)
            if (kid->parent_ == this) fn(*kid);
    }
    void RefreshActive(bool parentActive);
    void MarkDestroyingRecursive();
    bool SubtreeAsksForUpdates();
    std::unique_ptr<Node> Release();  // takes this node out of its owner

    std::string name_;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable uint32_t partsSummary_ = 0;
    DrawMemo drawMemo_;
    uint8_t drawDirty_ = DrawSelf;
    mutable uint8_t touchSummary_ = 0;
    int8_t anyUpdates_ = -1;  // whether a component wants updates, once asked; -1 before
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Vec3 localPosition_{};
    float rotationZ_ = 0;
    Vec3 localScale_{1, 1, 1};
    static inline uint64_t treeVersion_ = 0;
};

// The nodes of one loaded scene.
class Scene {
public:
    explicit Scene(std::string name = "Scene", SceneHost* host = nullptr);
    ~Scene();
    const std::string& Name() const { return name_; }
    SceneHost* Host() const { return host_; }
    void SetHost(SceneHost* host) { host_ = host; }

    Node* CreateRoot(std::string name);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    Node* Find(std::string_view name) const;  // scene-wide, depth first over the roots in order
    // Adopts a detached subtree as a root.
    Node* AdoptRoot(std::unique_ptr<Node> node);
    // Destroys every root (freed at the end of the frame).
    void DestroyAll();

private:
    friend class Node;
    std::string name_;
    SceneHost* host_ = nullptr;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
