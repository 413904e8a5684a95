/*
 * Looks for the first difference between two display lists and returns it as text, empty when
 * there is none. It goes from the item count to the items, then the cache roots, then the canvas,
 * and returns at the first mismatch. Each count is compared before its loop, which lets one index
 * serve both lists.
 */
#include "support/DisplayListDiff.hpp"

#include <cstring>
#include <sstream>

namespace testing_support {
namespace {

// Bit for bit: a list kept between frames must hold what a new one would, not merely something close.
bool Same(float a, float b) {
    // Stricter than == for zeros, as 0.0 and -0.0 differ here, and looser for NaN, which matches
    // itself when the bits are the same.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool Same(const engine::Affine& a, const engine::Affine& b) {
    return Same(a.a, b.a) && Same(a.b, b.b) && Same(a.c, b.c) && Same(a.d, b.d) && Same(a.tx, b.tx) &&
           Same(a.ty, b.ty) && Same(a.tz, b.tz);
}
bool Same(const engine::Color& a, const engine::Color& b) {
    return Same(a.r, b.r) && Same(a.g, b.g) && Same(a.b, b.b) && Same(a.a, b.a);
}

std::string ItemDiff(const engine::DrawItem& a, const engine::DrawItem& b) {
    std::ostringstream out;
    // Hands back `same` so that the && chain below stops at the first field that differs. The name
    // is written only while the stream is empty.
    const auto field = [&](const char* name, bool same) {
        if (!same && out.tellp() == 0) out << name;
        return same;
    };
    // Run for its short circuit; the result of the chain is not used. The order decides which name
    // is reported when several fields differ.
    field("kind", a.kind == b.kind) && field("node", a.nodeId == b.nodeId) && field("world", Same(a.world, b.world)) &&
        field("rectangle", Same(a.x, b.x) && Same(a.y, b.y) && Same(a.w, b.w) && Same(a.h, b.h)) &&
        field("colour", Same(a.color, b.color)) && field("shape", a.shape == b.shape) &&
        field("radius", Same(a.radius, b.radius)) && field("points", a.points == b.points) &&
        field("sprite", a.sprite == b.sprite) && field("material", a.material == b.material) &&
        field("text", a.text == b.text) && field("font size", Same(a.fontSize, b.fontSize)) &&
        field("bold", a.bold == b.bold) && field("align", a.align == b.align) &&
        field("line points", a.linePoints == b.linePoints) && field("line width", Same(a.lineWidth, b.lineWidth)) &&
        field("line end width", Same(a.lineEndWidth, b.lineEndWidth)) &&
        field("cache root", a.cacheRoot == b.cacheRoot);
    // Both texts are added whenever they differ, even if an earlier field was named: a changed
    // colour and text give: colour "5" vs "6".
    if (out.tellp() != 0 && a.text != b.text) out << " \"" << a.text << "\" vs \"" << b.text << "\"";
    return out.str();
}

}  // namespace

std::string DisplayListDiff(const engine::DisplayList& a, const engine::DisplayList& b) {
    std::ostringstream out;
    if (a.items.size() != b.items.size()) {
        out << a.items.size() << " items vs " << b.items.size();
        return out.str();
    }
    for (size_t i = 0; i < a.items.size(); ++i)
        if (std::string d = ItemDiff(a.items[i], b.items[i]); !d.empty()) {
            out << "item " << i << " (node " << a.items[i].nodeId << "): " << d;
            return out.str();
        }
    if (a.cacheRoots.size() != b.cacheRoots.size()) return "the cache roots differ in number";
    for (size_t i = 0; i < a.cacheRoots.size(); ++i)
        if (a.cacheRoots[i].id != b.cacheRoots[i].id || !Same(a.cacheRoots[i].world, b.cacheRoots[i].world) ||
            a.cacheRoots[i].alpha != b.cacheRoots[i].alpha)
            return "cache root " + std::to_string(i) + " differs";
    if (!(a.canvasSize == b.canvasSize) || !Same(a.clearColor, b.clearColor)) return "the canvas differs";
    return {};
}

}  // namespace testing_support
