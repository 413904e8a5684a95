#include "engine/parts/Draw.hpp"

#include <algorithm>

#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/parts/PartKind.hpp"
#include "engine/scene/Node.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/parts/Text.hpp"

namespace engine {
namespace {

template <class T, PartKind K>
const T* As(const Component* c) {
    return KindOf(*c) == K ? static_cast<const T*>(c) : nullptr;
}
const Image* AsImage(const Component* c) { return As<Image, PartKind::Image>(c); }
const Text* AsText(const Component* c) { return As<Text, PartKind::Text>(c); }
const LineRenderer* AsLine(const Component* c) { return As<LineRenderer, PartKind::LineRenderer>(c); }

class Builder {
public:
    explicit Builder(DisplayList& out) : out_(out) {}

    void Visit(const Node* n, const Affine& parentWorld, Vec2 parentSize, float parentAlpha, uint64_t cacheRoot) {
        if (!n->ActiveInHierarchy() || n->IsDestroying()) return;
        const Affine world = parentWorld * n->LocalMatrix();
        const NodeParts parts(*n);
        float alpha = parentAlpha;
        if (parts.Has(PartKind::GroupOpacity))
            for (const auto& c : n->Components())
                if (KindOf(*c) == PartKind::GroupOpacity && !c->IsDestroying())
                    alpha *= std::clamp(static_cast<const GroupOpacity*>(c.get())->alpha, 0.0f, 1.0f);
        const LayoutRect* rect = parts.Rect();
        const bool marksCache = parts.Has(PartKind::StaticCache), hasImage = parts.Has(PartKind::Image),
                   hasText = parts.Has(PartKind::Text), hasLine = parts.Has(PartKind::LineRenderer);
        // Nothing under a fully transparent group can show.
        if (!(alpha > 0)) return;

        const size_t firstItem = count_;
        const bool opensCache = marksCache && cacheRoot == 0;
        if (opensCache) cacheRoot = n->Id();

        const Rect local = rect ? rect->LocalRectIn(parentSize) : Rect{-50, -50, 100, 100};
        if (hasImage)
            for (const auto& c : n->Components())
                if (auto* img = AsImage(c.get()); img && !c->IsDestroying())
                    AddImage(*n, *img, world, local, alpha, cacheRoot);
        if (hasText)
            for (const auto& c : n->Components())
                if (auto* t = AsText(c.get()); t && !c->IsDestroying())
                    AddText(*n, *t, world, local, alpha, cacheRoot);
        if (hasLine)
            for (const auto& c : n->Components())
                if (auto* l = AsLine(c.get()); l && !c->IsDestroying()) AddLine(*n, *l, alpha, cacheRoot);

        const Vec2 size = rect ? rect->SizeIn(parentSize) : Vec2{};
        for (const auto& ch : n->Children()) Visit(ch.get(), world, size, alpha, cacheRoot);

        if (opensCache && count_ > firstItem) out_.cacheRoots.push_back({n->Id(), world, alpha});
    }

    void Finish() {
        if (out_.items.size() > count_) out_.items.resize(count_);
    }

private:
    // The next slot for an item of `kind`. A slot holds the defaults in every field its kind does not use, so a slot
    // that held the same kind last frame needs none of them reset: most slots do, frame after frame. The fields of
    // its own kind are all written by the caller; the sprite and material only when they differ, since assigning
    // them touches their shared counts.
    DrawItem& Next(DrawItem::Kind kind) {
        if (count_ == out_.items.size()) {
            ++count_;
            DrawItem& d = out_.items.emplace_back();
            d.kind = kind;
            return d;
        }
        DrawItem& d = out_.items[count_++];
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

    template <class T, class U>
    static void Keep(std::shared_ptr<T>& slot, const std::shared_ptr<U>& value) {
        if (slot != value) slot = value;
    }

    static Color Faded(Color c, float alpha) {
        c.a *= alpha;
        return c;
    }

    void AddImage(const Node& n, const Image& img, const Affine& world, const Rect& r, float alpha, uint64_t cache) {
        const Color color = Faded(img.color, alpha);
        if (!(color.a > 0)) return;
        DrawItem& d = Next(DrawItem::Kind::Image);
        Place(d, n, world, r, color, cache);
        d.shape = img.shape;
        d.radius = img.radius;
        d.points = img.points;
        Keep(d.sprite, img.sprite);
        Keep(d.material, img.material);
    }

    void AddText(const Node& n, const Text& t, const Affine& world, const Rect& r, float alpha, uint64_t cache) {
        const Color color = Faded(t.color, alpha);
        if (!(color.a > 0) || t.text.empty()) return;
        DrawItem& d = Next(DrawItem::Kind::Text);
        Place(d, n, world, r, color, cache);
        Keep(d.sprite, std::shared_ptr<const SpriteAsset>());
        Keep(d.material, std::shared_ptr<const Material>());
        if (d.text != t.text) d.text.assign(t.text);
        d.fontSize = t.fontSize;
        d.bold = t.bold;
        d.align = t.align;
    }

    void AddLine(const Node& n, const LineRenderer& l, float alpha, uint64_t cache) {
        const Color color = Faded(l.color, alpha);
        if (!(color.a > 0) || l.positions.size() < 2) return;
        DrawItem& d = Next(DrawItem::Kind::Line);
        Place(d, n, Affine{}, Rect{}, color, cache);  // the points are already in world space
        d.linePoints.assign(l.positions.begin(), l.positions.end());
        d.lineWidth = l.startWidth;
        d.lineEndWidth = l.endWidth;
        Keep(d.sprite, std::shared_ptr<const SpriteAsset>());
        Keep(d.material, l.material);
    }

    static void Place(DrawItem& d, const Node& n, const Affine& world, const Rect& r, Color color, uint64_t cache) {
        d.nodeId = n.Id();
        d.world = world;
        d.x = r.x;
        d.y = r.y;
        d.w = r.w;
        d.h = r.h;
        d.color = color;
        d.cacheRoot = cache;
    }

    DisplayList& out_;
    size_t count_ = 0;
};

}  // namespace

void BuildDisplayList(Scene& scene, DisplayList& out) {
    out.cacheRoots.clear();
    Builder b(out);
    for (const auto& root : scene.Roots()) b.Visit(root.get(), Affine{}, Vec2{}, 1.0f, 0);
    b.Finish();
}

}  // namespace engine
