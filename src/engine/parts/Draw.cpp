#include "engine/parts/Draw.hpp"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/parts/PartKind.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"

namespace engine {
namespace {

using Sink = DisplayListBuilder::Sink;
using Inherit = DisplayListBuilder::Inherit;

template <class T, PartKind K>
const T* As(const Component* c) {
    return KindOf(*c) == K ? static_cast<const T*>(c) : nullptr;
}
const Image* AsImage(const Component* c) {
    return As<Image, PartKind::Image>(c);
}
const Text* AsText(const Component* c) {
    return As<Text, PartKind::Text>(c);
}
const LineRenderer* AsLine(const Component* c) {
    return As<LineRenderer, PartKind::LineRenderer>(c);
}

// The next slot for an item of `kind`. A slot holds the defaults in every field its kind does not use, so a slot
// that held the same kind before needs none of them reset. The fields of its own kind are all written by the
// caller; the sprite and material only when they differ, since assigning them touches their shared counts.
DrawItem& Next(Sink& s, DrawItem::Kind kind) {
    std::vector<DrawItem>& items = *s.items;
    if (s.count == items.size()) {
        ++s.count;
        DrawItem& d = items.emplace_back();
        d.kind = kind;
        return d;
    }
    DrawItem& d = items[s.count++];
    if (d.kind == kind) return d;
    static const DrawItem blank;
    switch (d.kind) {
        case DrawItem::Kind::Image:
            d.shape = blank.shape;
            d.radius = blank.radius;
            d.points = blank.points;
            break;
        case DrawItem::Kind::Text:
            d.text.clear();
            d.fontSize = blank.fontSize;
            d.bold = blank.bold;
            d.align = blank.align;
            break;
        case DrawItem::Kind::Line:
            d.linePoints.clear();
            d.lineWidth = blank.lineWidth;
            d.lineEndWidth = blank.lineEndWidth;
            break;
    }
    d.kind = kind;
    return d;
}

void PushRoot(Sink& s, const CacheRoot& r) {
    if (s.rootCount == s.roots->size())
        s.roots->push_back(r);
    else
        (*s.roots)[s.rootCount] = r;
    ++s.rootCount;
}

template <class T, class U>
void Share(std::shared_ptr<T>& slot, const std::shared_ptr<U>& value) {
    if (slot != value) slot = value;
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

void Place(DrawItem& d, const Node& n, const Affine& world, const Rect& r, Color color, uint64_t cache) {
    d.nodeId = n.Id();
    d.world = world;
    d.x = r.x;
    d.y = r.y;
    d.w = r.w;
    d.h = r.h;
    d.color = color;
    d.cacheRoot = cache;
}

void AddImage(Sink& s, const Node& n, const Image& img, const Affine& world, const Rect& r, float alpha,
              uint64_t cache) {
    const Color color = Faded(img.color, alpha);
    if (!(color.a > 0)) return;
    DrawItem& d = Next(s, DrawItem::Kind::Image);
    Place(d, n, world, r, color, cache);
    d.shape = img.shape;
    d.radius = img.radius;
    d.points = img.points;
    Share(d.sprite, img.sprite.Get());
    Share(d.material, img.material.Get());
}

void AddText(Sink& s, const Node& n, const Text& t, const Affine& world, const Rect& r, float alpha, uint64_t cache) {
    const Color color = Faded(t.color, alpha);
    if (!(color.a > 0) || t.text->empty()) return;
    DrawItem& d = Next(s, DrawItem::Kind::Text);
    Place(d, n, world, r, color, cache);
    Share(d.sprite, std::shared_ptr<const SpriteAsset>());
    Share(d.material, std::shared_ptr<const Material>());
    if (d.text != t.text.Get()) d.text.assign(t.text.Get());
    d.fontSize = t.fontSize;
    d.bold = t.bold;
    d.align = t.align;
}

void AddLine(Sink& s, const Node& n, const LineRenderer& l, float alpha, uint64_t cache) {
    const Color color = Faded(l.color, alpha);
    if (!(color.a > 0) || l.positions->size() < 2) return;
    DrawItem& d = Next(s, DrawItem::Kind::Line);
    Place(d, n, Affine{}, Rect{}, color, cache);  // the points are already in world space
    d.linePoints.assign(l.positions->begin(), l.positions->end());
    d.lineWidth = l.startWidth;
    d.lineEndWidth = l.endWidth;
    Share(d.sprite, std::shared_ptr<const SpriteAsset>());
    Share(d.material, l.material.Get());
}

// What a node makes of what it inherits.
struct Made {
    bool shown = false;  // false: inactive, being destroyed, or fully transparent; nothing under it shows
    bool opensCache = false;
    Rect local;
    Inherit out;  // what its children inherit
};

Made Make(const Node& n, const NodeParts& parts, const Inherit& in) {
    Made m;
    if (!n.ActiveInHierarchy() || n.IsDestroying()) return m;
    float alpha = in.alpha;
    if (parts.Has(PartKind::GroupOpacity))
        for (const auto& c : n.Components())
            if (KindOf(*c) == PartKind::GroupOpacity && !c->IsDestroying())
                alpha *= std::clamp(static_cast<const GroupOpacity*>(c.get())->alpha.Get(), 0.0f, 1.0f);
    // Nothing under a fully transparent group can show.
    if (!(alpha > 0)) return m;
    m.shown = true;
    const LayoutRect* rect = parts.Rect();
    m.opensCache = parts.Has(PartKind::StaticCache) && in.cacheRoot == 0;
    m.local = rect ? rect->LocalRectIn(in.size) : Rect{-50, -50, 100, 100};
    m.out.world = in.world * n.LocalMatrix();
    m.out.size = rect ? rect->SizeIn(in.size) : Vec2{};
    m.out.alpha = alpha;
    m.out.cacheRoot = m.opensCache ? n.Id() : in.cacheRoot;
    return m;
}

// The node's own items: its images, then its texts, then its lines.
void AddOwn(Sink& s, const Node& n, const NodeParts& parts, const Made& m) {
    const Inherit& o = m.out;
    if (parts.Has(PartKind::Image))
        for (const auto& c : n.Components())
            if (auto* img = AsImage(c.get()); img && !c->IsDestroying())
                AddImage(s, n, *img, o.world, m.local, o.alpha, o.cacheRoot);
    if (parts.Has(PartKind::Text))
        for (const auto& c : n.Components())
            if (auto* t = AsText(c.get()); t && !c->IsDestroying())
                AddText(s, n, *t, o.world, m.local, o.alpha, o.cacheRoot);
    if (parts.Has(PartKind::LineRenderer))
        for (const auto& c : n.Components())
            if (auto* l = AsLine(c.get()); l && !c->IsDestroying()) AddLine(s, n, *l, o.alpha, o.cacheRoot);
}

bool SameOut(const Inherit& a, const Inherit& b) {
    return a.world == b.world && a.size == b.size && a.alpha == b.alpha && a.cacheRoot == b.cacheRoot;
}

uint32_t nextEpoch = 0;  // main thread only, like the tree

}  // namespace

struct DisplayListBuilder::MergeWork {
    std::vector<Node::DrawMemo::Kid> old;
    std::vector<std::pair<uint64_t, int>> byId;
    std::vector<int> order, tails, tailAt, before;
    std::vector<char> keep;
};

DisplayListBuilder::DisplayListBuilder() = default;
DisplayListBuilder::~DisplayListBuilder() = default;

void DisplayListBuilder::RememberKids(Node* n) {
    auto& kids = n->drawMemo_.kids;
    kids.clear();
    for (const auto& ch : n->Children()) kids.push_back({ch->Id(), ch->drawMemo_.items, ch->drawMemo_.roots});
}

template <bool Remember>
void DisplayListBuilder::Whole(Sink& s, Node* n, const Inherit& in, uint32_t epoch, size_t* visited) {
    if (visited) ++*visited;
    const NodeParts parts(*n);
    const Made m = Make(*n, parts, in);
    const size_t first = s.count, firstRoot = s.rootCount;
    size_t own = 0;
    if (m.shown) {
        AddOwn(s, *n, parts, m);
        own = s.count - first;
        for (const auto& ch : n->Children()) Whole<Remember>(s, ch.get(), m.out, epoch, visited);
        if (m.opensCache && s.count > first) PushRoot(s, {n->Id(), m.out.world, m.out.alpha});
    }
    if constexpr (Remember) {
        Node::DrawMemo& memo = n->drawMemo_;
        if (m.shown)
            RememberKids(n);
        else
            memo.kids.clear();
        memo.world = m.out.world;
        memo.size = m.out.size;
        memo.alpha = m.out.alpha;
        memo.cacheRoot = m.out.cacheRoot;
        memo.own = static_cast<uint32_t>(own);
        memo.items = static_cast<uint32_t>(s.count - first);
        memo.roots = static_cast<uint32_t>(s.rootCount - firstRoot);
        memo.epoch = epoch;
        memo.shown = m.shown;
        memo.opensCache = m.opensCache;
        n->drawDirty_ = 0;
    }
}

// Draws the subtree whole in place of the next `oldItems` items and `oldRoots` cache roots of last frame.
void DisplayListBuilder::Redraw(Node* n, const Inherit& in, size_t oldItems, size_t oldRoots) {
    Sink s{&scratch_, scratchUsed_, &scratchRoots_, 0};
    Whole<true>(s, n, in, epoch_, &visited_);
    Replace(oldItems, s.count - scratchUsed_);
    ReplaceRoots(oldRoots, s.rootCount);
}

// Only for a node whose memo is of this build (Update checks), so its items are where the walk stands.
void DisplayListBuilder::Redo(Node* n, const Inherit& in) { Redraw(n, in, n->drawMemo_.items, n->drawMemo_.roots); }

// Only its transform changed, and nothing under it: every item of its subtree stays, with its node's new world
// transform (lines are drawn in world space and keep theirs), and so do the cache roots among them.
void DisplayListBuilder::Retransform(Node* n, const Affine& world) {
    size_t item = read_, root = rootCursor_;
    Rewrite(n, world, item, root);
    Keep(n->drawMemo_.items);
    rootCursor_ += n->drawMemo_.roots;
}

// In the order Whole drew them: its own items, its children's, then its cache root.
void DisplayListBuilder::Rewrite(Node* n, const Affine& world, size_t& item, size_t& root) {
    Node::DrawMemo& memo = n->drawMemo_;
    ++visited_;
    n->drawDirty_ = 0;
    memo.world = world;
    auto& items = out_->items;
    for (size_t end = item + memo.own; item < end; ++item)
        if (items[item].kind != DrawItem::Kind::Line) items[item].world = world;
    for (const auto& ch : n->Children())
        if (ch->drawMemo_.shown) Rewrite(ch.get(), world * ch->LocalMatrix(), item, root);
    if (memo.opensCache && memo.roots > 0) out_->cacheRoots[root++].world = world;
}

// A node that was not drawn where the walk stands (added, or moved from elsewhere): drawn whole, in front of
// what follows.
void DisplayListBuilder::Insert(Node* n, const Inherit& in) { Redraw(n, in, 0, 0); }

void DisplayListBuilder::Drop(size_t items, size_t roots) {
    Replace(items, 0);
    ReplaceRoots(roots, 0);
}

void DisplayListBuilder::Keep(size_t count) {
    if (count == 0) return;
    if (!plan_.empty()) {
        Span& last = plan_.back();
        if (!last.fresh && last.from + last.count == read_ && last.to + last.count == write_) {
            last.count += count;
            read_ += count;
            write_ += count;
            return;
        }
    }
    plan_.push_back({read_, write_, count, false});
    read_ += count;
    write_ += count;
}

void DisplayListBuilder::Replace(size_t oldCount, size_t newCount) {
    read_ += oldCount;  // spent: their slots take what lands there
    if (newCount > 0) plan_.push_back({scratchUsed_, write_, newCount, true});
    scratchUsed_ += newCount;
    write_ += newCount;
}

// Every item moves at most once, and only when what comes before it grew or shrank by a different amount in all
// (a trail added and a glow gone in the same frame move only what lies between them). Kept runs that move towards
// the front go first, front to back, then those that move towards the end, back to front: neither lands on an item
// still to move. The fresh items go last, into slots that are spent by then.
void DisplayListBuilder::ApplyPlan() {
    auto& v = out_->items;
    const auto at = [&v](size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
    if (write_ > v.size()) v.resize(write_);
    for (const Span& sp : plan_)
        if (!sp.fresh && sp.to < sp.from) std::move(at(sp.from), at(sp.from + sp.count), at(sp.to));
    for (auto it = plan_.rbegin(); it != plan_.rend(); ++it)
        if (!it->fresh && it->to > it->from)
            std::move_backward(at(it->from), at(it->from + it->count), at(it->to + it->count));
    for (const Span& sp : plan_)
        if (sp.fresh)
            std::move(scratch_.begin() + static_cast<std::ptrdiff_t>(sp.from),
                      scratch_.begin() + static_cast<std::ptrdiff_t>(sp.from + sp.count), at(sp.to));
    v.resize(write_);
}

void DisplayListBuilder::ReplaceRoots(size_t oldCount, size_t newCount) {
    auto& r = out_->cacheRoots;
    const auto at = r.begin() + static_cast<std::ptrdiff_t>(rootCursor_);
    r.erase(at, at + static_cast<std::ptrdiff_t>(oldCount));
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(rootCursor_), scratchRoots_.begin(),
             scratchRoots_.begin() + static_cast<std::ptrdiff_t>(newCount));
    rootCursor_ += newCount;
}

namespace {

// Which of `order` (old places, -1 for none) to keep: a longest increasing run, so that as few as possible are
// drawn anew.
void KeptInOrder(DisplayListBuilder::MergeWork& w) {
    const std::vector<int>& order = w.order;
    std::vector<int>& tails = w.tails;  // patience sorting
    std::vector<int>& tailAt = w.tailAt;
    std::vector<int>& before = w.before;
    tails.clear();
    tailAt.clear();
    before.assign(order.size(), -1);
    for (int j = 0; j < static_cast<int>(order.size()); ++j) {
        if (order[j] < 0) continue;
        const auto it = std::lower_bound(tails.begin(), tails.end(), order[j]);
        const size_t len = static_cast<size_t>(it - tails.begin());
        if (len > 0) before[j] = tailAt[len - 1];
        if (it == tails.end()) {
            tails.push_back(order[j]);
            tailAt.push_back(j);
        } else {
            *it = order[j];
            tailAt[len] = j;
        }
    }
    w.keep.assign(order.size(), 0);
    for (int j = tailAt.empty() ? -1 : tailAt.back(); j >= 0; j = before[j]) w.keep[j] = 1;
}

}  // namespace

// The children changed: the longest run of them still in the order they were drawn in keep their items (and are
// updated as usual); the items of the others, gone or moved, are dropped, and those new or moved are drawn whole.
void DisplayListBuilder::MergeChildren(Node* n, const Inherit& down) {
    // Merges nest (a child's children may have changed too): one set of buffers a depth, kept from frame to frame.
    if (mergeDepth_ == mergeWork_.size()) mergeWork_.push_back(std::make_unique<MergeWork>());
    MergeWork& w = *mergeWork_[mergeDepth_++];
    std::vector<Node::DrawMemo::Kid>& old = w.old;
    old.swap(n->drawMemo_.kids);  // the memo takes the spare buffer; RememberKids fills it afterwards
    n->drawMemo_.kids.clear();
    const auto& children = n->Children();
    auto& byId = w.byId;
    byId.clear();
    for (size_t k = 0; k < old.size(); ++k) byId.push_back({old[k].id, static_cast<int>(k)});
    std::sort(byId.begin(), byId.end());
    std::vector<int>& order = w.order;
    order.assign(children.size(), -1);
    for (size_t j = 0; j < children.size(); ++j) {
        const auto it = std::lower_bound(byId.begin(), byId.end(), std::pair<uint64_t, int>{children[j]->Id(), -1});
        if (it != byId.end() && it->first == children[j]->Id()) order[j] = it->second;
    }
    KeptInOrder(w);
    size_t i = 0;
    for (size_t j = 0; j < children.size() && !broken_; ++j) {
        if (!w.keep[j]) {
            Insert(children[j].get(), down);
            continue;
        }
        for (const size_t k = static_cast<size_t>(order[j]); i < k; ++i) Drop(old[i].items, old[i].roots);
        ++i;
        Update(children[j].get(), down);
    }
    for (; i < old.size() && !broken_; ++i) Drop(old[i].items, old[i].roots);
    --mergeDepth_;
}

void DisplayListBuilder::Update(Node* n, const Inherit& in) {
    if (broken_) return;
    Node::DrawMemo& memo = n->drawMemo_;
    const uint8_t dirty = n->drawDirty_;
    if (memo.epoch != epoch_) {
        broken_ = true;
        return;
    }
    if (dirty == 0) {
        Keep(memo.items);
        rootCursor_ += memo.roots;
        return;
    }
    const size_t first = write_, firstRoot = rootCursor_;
    if (dirty & (Node::DrawSelf | Node::DrawMoved)) {
        const NodeParts parts(*n);
        const Made m = Make(*n, parts, in);
        // What it hands down changed: everything under it is drawn anew, unless only its transform changed.
        const bool sameButWorld =
            m.shown == memo.shown &&
            (!m.shown || (m.opensCache == memo.opensCache &&
                          SameOut(m.out, Inherit{m.out.world, memo.size, memo.alpha, memo.cacheRoot})));
        if (!sameButWorld || (m.shown && m.out.world != memo.world))
            return sameButWorld && dirty == Node::DrawMoved ? Retransform(n, m.out.world) : Redo(n, in);
        ++visited_;
        n->drawDirty_ = 0;
        if (!m.shown) return;
        Sink s{&scratch_, scratchUsed_, &scratchRoots_, 0};
        AddOwn(s, *n, parts, m);
        const size_t own = s.count - scratchUsed_;
        Replace(memo.own, own);
        memo.own = static_cast<uint32_t>(own);
    } else {
        ++visited_;
        n->drawDirty_ = 0;
        if (!memo.shown) return;
        Keep(memo.own);
    }
    const Inherit down{memo.world, memo.size, memo.alpha, memo.cacheRoot};
    auto& kids = memo.kids;
    const auto& children = n->Children();
    if (dirty & Node::DrawChildren) {
        MergeChildren(n, down);
        if (broken_) return;
        RememberKids(n);
    } else if (kids.size() != children.size()) {
        broken_ = true;  // its children changed without a mark
        return;
    } else {
        // Runs of unchanged children are kept in one step; a still background has dozens of them.
        size_t run = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            Node* ch = children[i].get();
            if (ch->drawDirty_ == 0 && ch->drawMemo_.epoch == epoch_) {
                run += ch->drawMemo_.items;
                rootCursor_ += ch->drawMemo_.roots;
                continue;
            }
            if (run) Keep(run);
            run = 0;
            Update(ch, down);
            if (broken_) return;
            kids[i] = {ch->Id(), ch->drawMemo_.items, ch->drawMemo_.roots};
        }
        if (run) Keep(run);
    }
    if (memo.opensCache) {  // its one cache root, if anything under it showed, comes after its items
        const bool had = memo.roots > 0, has = write_ > first;
        if (had && !has)
            out_->cacheRoots.erase(out_->cacheRoots.begin() + static_cast<std::ptrdiff_t>(rootCursor_));
        else if (has && !had)
            out_->cacheRoots.insert(out_->cacheRoots.begin() + static_cast<std::ptrdiff_t>(rootCursor_),
                                    CacheRoot{n->Id(), memo.world, memo.alpha});
        if (has) ++rootCursor_;
    }
    memo.items = static_cast<uint32_t>(write_ - first);
    memo.roots = static_cast<uint32_t>(rootCursor_ - firstRoot);
}

void DisplayListBuilder::BuildWhole(Scene& scene, DisplayList& out) {
    epoch_ = ++nextEpoch;
    Sink s{&out.items, 0, &out.cacheRoots, 0};
    for (const auto& root : scene.Roots()) Whole<true>(s, root.get(), Inherit{}, epoch_, &visited_);
    if (out.items.size() > s.count) out.items.resize(s.count);
    out.cacheRoots.resize(s.rootCount);
}

void DisplayListBuilder::Build(Scene& scene, DisplayList& out) {
    visited_ = 0;
    const auto& roots = scene.Roots();
    bool whole = &out != out_ || out.items.size() != keptItems_ || out.cacheRoots.size() != keptRoots_ ||
                 roots.size() != roots_.size();
    for (size_t i = 0; !whole && i < roots.size(); ++i)
        whole = roots[i].get() != roots_[i] || roots[i]->drawMemo_.epoch != epoch_;
    if (!whole) {
        write_ = read_ = rootCursor_ = scratchUsed_ = 0;
        plan_.clear();
        broken_ = false;
        for (const auto& root : roots) Update(root.get(), Inherit{});
        // Every item accounted for, or the marks missed something: start again from the tree.
        whole = broken_ || read_ != out.items.size() || rootCursor_ != out.cacheRoots.size();
        if (!whole) ApplyPlan();
    }
    if (whole) {
        visited_ = 0;
        BuildWhole(scene, out);
    }
    lastWhole_ = whole;
    out_ = &out;
    keptItems_ = out.items.size();
    keptRoots_ = out.cacheRoots.size();
    roots_.clear();
    for (const auto& root : roots) roots_.push_back(root.get());
    if (checking_) Check(scene, out);
}

void DisplayListBuilder::Check(Scene& scene, DisplayList& out) {
    BuildDisplayList(scene, check_);
    const size_t n = std::min(check_.items.size(), out.items.size());
    size_t at = 0;
    while (at < n && check_.items[at] == out.items[at]) ++at;
    if (at == n && check_.items.size() == out.items.size() && check_.cacheRoots == out.cacheRoots) return;
    const DrawItem* item = at < check_.items.size() ? &check_.items[at]
                           : at < out.items.size()  ? &out.items[at]
                                                    : nullptr;
    const auto* node = item ? dynamic_cast<const Node*>(Object::Find(item->nodeId)) : nullptr;
    ++mismatches_;
    Log::Error(
        Format("Display list out of date at item {0} of {1} (node \"{2}\"): a drawn value changed without "
               "telling its node; drawing the whole list",
               {std::to_string(at), std::to_string(check_.items.size()), node ? node->Name() : "?"}));
    out.items = check_.items;
    out.cacheRoots = check_.cacheRoots;
    Forget();
}

void BuildDisplayList(Scene& scene, DisplayList& out) {
    Sink s{&out.items, 0, &out.cacheRoots, 0};
    for (const auto& root : scene.Roots()) DisplayListBuilder::Whole<false>(s, root.get(), Inherit{}, 0, nullptr);
    if (out.items.size() > s.count) out.items.resize(s.count);
    out.cacheRoots.resize(s.rootCount);
}

}  // namespace engine
