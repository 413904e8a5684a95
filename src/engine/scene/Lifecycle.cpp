#include "engine/scene/Lifecycle.hpp"

#include <algorithm>
#include <utility>

#include "engine/scene/Node.hpp"

namespace engine {

Lifecycle::Lifecycle() = default;
Lifecycle::~Lifecycle() = default;

void Lifecycle::QueueFree(std::unique_ptr<Node> node) {
    freeQueue_.push_back(std::move(node));
}

void Lifecycle::Retire(std::unique_ptr<Scene> scene) {
    if (scene) oldScenes_.push_back(std::move(scene));
}

bool Lifecycle::RunStarts(uint64_t frame) {
    if (pendingStart_.empty()) return false;
    bool started = false;
    batch_.swap(pendingStart_);  // left empty by the last pass
    // A component leaves this queue unstarted only by being freed: while none was, every one in it is still
    // there and needs no look-up.
    const uint64_t freesBefore = Component::UnstartedFrees();
    const bool lookUp = freesBefore != freesSeen_;
    for (const PendingStart& p : batch_) {
        Component* c = p.component;
        const bool gone = (lookUp || Component::UnstartedFrees() != freesBefore) && Object::Find(p.id) != c;
        if (gone || c->IsDestroying() || c->started_) continue;
        // Created during this frame (e.g. by a scene switch in the queue): wait for the next one.
        if (p.createdInFrame >= frame) {
            pendingStart_.push_back(p);
            continue;
        }
        // Left out until its node becomes active, which queues it again (hidden views hold a hundred such).
        if (!c->node_->ActiveInHierarchy()) {
            c->waitsForNode_ = true;
            continue;
        }
        c->started_ = true;
        started = true;
        if (c->AsksForUpdates()) Node::NoteTreeChange();
        c->OnStart();
    }
    batch_.clear();
    freesSeen_ = freesBefore;  // any freed during the loop are looked up next time
    return started;
}

void Lifecycle::RunUpdates(const Scene& scene, float dt) {
    // The walk finds the same components until the tree changes: most frames reuse the last one's list.
    if (&scene != listScene_ || Node::TreeVersion() != listVersion_) {
        CollectUpdates(scene);
        listScene_ = &scene;
        listVersion_ = Node::TreeVersion();
    }
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c->IsDestroying() || !c->enabled_ || !c->node_->ActiveInHierarchy()) continue;
        c->OnUpdate(dt);
    }
}

void Lifecycle::CollectUpdates(const Scene& scene) {
    updateList_.clear();
    // Depth first over active nodes; nothing is freed before the flush, so raw pointers stay valid.
    walk_.clear();
    for (auto it = scene.Roots().rbegin(); it != scene.Roots().rend(); ++it) walk_.push_back(it->get());
    while (!walk_.empty()) {
        Node* n = walk_.back();
        walk_.pop_back();
        if (!n->ActiveInHierarchy() || n->IsDestroying()) continue;
        if (n->anyUpdates_ < 0) {
            n->anyUpdates_ = 0;
            for (auto& c : n->Components())
                if (c->AsksForUpdates()) n->anyUpdates_ = 1;
        }
        if (n->anyUpdates_)
            for (auto& c : n->Components())
                if (c->started_ && c->enabled_ && c->wantsUpdate_ > 0) updateList_.push_back(c.get());
        const auto& ch = n->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) walk_.push_back(it->get());
    }
}

double Lifecycle::NextUpdateIn() const {
    double in = Component::Forever;
    for (const Component* c : updateList_) {
        if (c->IsDestroying() || !c->enabled_ || !c->node_->ActiveInHierarchy()) continue;
        in = std::min(in, c->UpdateDueIn());
        if (!(in > 0)) return 0;  // also NaN
    }
    return in;
}

void Lifecycle::FreeTree(std::unique_ptr<Node> node) {
    // Children from last to first, then the node's own components.
    Node* n = node.get();
    std::vector<Node*> post;  // post-order, children last to first
    std::vector<std::pair<Node*, size_t>> st{{n, n->children_.size()}};
    while (!st.empty()) {
        auto& [cur, idx] = st.back();
        if (idx == 0) {
            post.push_back(cur);
            st.pop_back();
            continue;
        }
        --idx;
        Node* ch = cur->children_[idx].get();
        st.push_back({ch, ch->children_.size()});
    }
    for (Node* x : post) {
        for (size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (c->destroyedCalled_) continue;
            c->destroyedCalled_ = true;
            if (c->enabled_) {
                c->enabled_ = false;
                if (c->created_) c->OnDisable();
            }
            if (c->created_) c->OnDestroy();
        }
    }
    node.reset();
}

void Lifecycle::FlushDestroyed() {
    while (!freeQueue_.empty() || !pendingDestroy_.empty()) {
        std::vector<Node*> inPlace;
        inPlace.swap(pendingDestroy_);
        for (Node* n : inPlace)
            if (auto owned = n->Release()) freeQueue_.push_back(std::move(owned));
        std::vector<std::unique_ptr<Node>> batch;
        batch.swap(freeQueue_);
        for (auto& n : batch) FreeTree(std::move(n));
    }
    oldScenes_.clear();
}

}  // namespace engine
