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
        float alpha = parentAlpha;
        const LayoutRect* rect = nullptr;
        bool marksCache = false, hasImage = false, hasText = false, hasLine = false;
        for (const auto& c : n->Components()) {
            if (c->IsDestroying()) continue;
            const Component* p = c.get();
            switch (KindOf(*p)) {
                case PartKind::GroupOpacity:
                    alpha *= std::clamp(static_cast<const GroupOpacity*>(p)->alpha, 0.0f, 1.0f);
                    break;
                case PartKind::LayoutRect:
                    rect = rect ? rect : static_cast<const LayoutRect*>(p);
                    break;
                case PartKind::Image:
                    hasImage = true;
                    break;
                case PartKind::Text:
                    hasText = true;
                    break;
                case PartKind::LineRenderer:
                    hasLine = true;
                    break;
                case PartKind::StaticCache:
                    marksCache = true;
                    break;
                case PartKind::Other:
                    break;
            }
        }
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

        if (opensCache && count_ > firstItem) out_.cacheRoots.emplace_back(n->Id(), world);
    }

    void Finish() {
        if (out_.items.size() > count_) out_.items.resize(count_);
    }

private:
    // The next slot, reset to defaults but keeping the capacity of its text and points.
    DrawItem& Next() {
        if (count_ == out_.items.size()) {
            ++count_;
            return out_.items.emplace_back();
        }
        DrawItem& d = out_.items[count_++];
        // Copying from a blank item keeps the string's and the vector's storage, with no temporary to build.
        static const DrawItem blank;
        d = blank;
        return d;
    }

    static Color Faded(Color c, float alpha) {
        c.a *= alpha;
        return c;
    }

    void AddImage(const Node& n, const Image& img, const Affine& world, const Rect& r, float alpha, uint64_t cache) {
        const Color color = Faded(img.color, alpha);
        if (!(color.a > 0)) return;
        DrawItem& d = Next();
        d.kind = DrawItem::Kind::Image;
        Place(d, n, world, r, color, cache);
        d.shape = img.shape;
        d.radius = img.radius;
        d.points = img.points;
        d.sprite = img.sprite;
        d.material = img.material;
    }

    void AddText(const Node& n, const Text& t, const Affine& world, const Rect& r, float alpha, uint64_t cache) {
        const Color color = Faded(t.color, alpha);
        if (!(color.a > 0) || t.text.empty()) return;
        DrawItem& d = Next();
        d.kind = DrawItem::Kind::Text;
        Place(d, n, world, r, color, cache);
        d.text.assign(t.text);
        d.fontSize = t.fontSize;
        d.bold = t.bold;
        d.align = t.align;
    }

    void AddLine(const Node& n, const LineRenderer& l, float alpha, uint64_t cache) {
        const Color color = Faded(l.color, alpha);
        if (!(color.a > 0) || l.positions.size() < 2) return;
        DrawItem& d = Next();
        d.kind = DrawItem::Kind::Line;
        Place(d, n, Affine{}, Rect{}, color, cache);  // the points are already in world space
        d.linePoints.assign(l.positions.begin(), l.positions.end());
        d.lineWidth = l.startWidth;
        d.lineEndWidth = l.endWidth;
        d.material = l.material;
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
