#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/Render.hpp"

namespace engine {

class Node;
class Scene;

// Fills `out` with what the scene shows this frame, in drawing order: depth first over active nodes,
// a parent before its children, siblings in index order (later on top); per node its images, then its
// texts, then its lines. Group opacity is multiplied into the colours; fully transparent items are left out.
// Builds the whole list and remembers nothing: for tests, tools and one-off pictures.
void BuildDisplayList(Scene& scene, DisplayList& out);

// Builds the same list frame after frame into the same DisplayList, redoing only the nodes that changed since
// its last build (Node::NoteDrawChange and the marks of the tree's own changes say which) and keeping every other
// item where it is. A typical frame changes a few dozen of some five hundred nodes.
class DisplayListBuilder {
public:
    DisplayListBuilder();
    ~DisplayListBuilder();
    DisplayListBuilder(const DisplayListBuilder&) = delete;
    DisplayListBuilder& operator=(const DisplayListBuilder&) = delete;
    void Build(Scene& scene, DisplayList& out);
    // Makes the next build whole.
    void Forget() { out_ = nullptr; }
    // Compares every build with a whole one and logs the first difference (a drawn value changed without telling
    // its node), then shows the whole one. Costs a whole build a frame: for debug builds, tests and soaks.
    void SetChecking(bool on) { checking_ = on; }
    // Nodes the last build looked at (all of them when it was whole).
    size_t LastVisited() const { return visited_; }
    // Builds the check found out of date, in this process (tests fail on any).
    static uint64_t Mismatches() { return mismatches_; }
    bool LastWasWhole() const { return lastWhole_; }

    // What a node hands to its children.
    struct Inherit {
        Affine world;
        Vec2 size;
        float alpha = 1;
        uint64_t cacheRoot = 0;
    };
    // Where a walk writes: the list itself, or a scratch list spliced into it.
    struct Sink {
        std::vector<DrawItem>* items = nullptr;
        size_t count = 0;
        std::vector<CacheRoot>* roots = nullptr;
        size_t rootCount = 0;
    };
    struct MergeWork;  // the buffers of one merge of a node's children

private:
    friend void BuildDisplayList(Scene& scene, DisplayList& out);
    template <bool Remember>
    static void Whole(Sink& sink, Node* n, const Inherit& in, uint32_t epoch, size_t* visited);
    void Update(Node* n, const Inherit& in);
    void Redraw(Node* n, const Inherit& in, size_t oldItems, size_t oldRoots);
    void Redo(Node* n, const Inherit& in);
    void Retransform(Node* n, const Affine& world);
    void Rewrite(Node* n, const Affine& world, size_t& item, size_t& root);
    static void RememberKids(Node* n);  // its children as they stand, with what each drew
    void Insert(Node* n, const Inherit& in);
    void MergeChildren(Node* n, const Inherit& down);
    void Drop(size_t items, size_t roots);
    void ReplaceRoots(size_t oldCount, size_t newCount);  // by scratchRoots_[0, newCount)
    void BuildWhole(Scene& scene, DisplayList& out);
    void Check(Scene& scene, DisplayList& out);

    DisplayList* out_ = nullptr;  // the list the last build wrote
    size_t keptItems_ = 0, keptRoots_ = 0;
    std::vector<const Node*> roots_;
    uint32_t epoch_ = 0;
    // The walk plans this frame's list against last frame's, left to right, and the plan is carried out when the
    // walk is done: write_ counts this frame's items so far, read_ last frame's passed by. A span is a run of
    // last frame's items kept (from: where they were) or of fresh ones (from: their place in scratch_), to be put
    // at `to`.
    struct Span {
        size_t from, to, count;
        bool fresh;
    };
    std::vector<Span> plan_;
    size_t write_ = 0, read_ = 0;
    size_t scratchUsed_ = 0;                         // scratch_ holds this frame's fresh items so far
    size_t rootCursor_ = 0;                          // where the node being updated starts, in out_->cacheRoots
    void Keep(size_t count);                         // last frame's next `count` items stay as they were
    void Replace(size_t oldCount, size_t newCount);  // by the newest `newCount` of scratch_
    void ApplyPlan();
    bool broken_ = false;
    bool checking_ = false;
    bool lastWhole_ = false;
    size_t visited_ = 0;
    std::vector<std::unique_ptr<MergeWork>> mergeWork_;
    size_t mergeDepth_ = 0;
    std::vector<DrawItem> scratch_;
    std::vector<CacheRoot> scratchRoots_;
    DisplayList check_;
    static inline uint64_t mismatches_ = 0;
};

}  // namespace engine
