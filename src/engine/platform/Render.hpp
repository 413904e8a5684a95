#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/data/Resource.hpp"

namespace engine {

// Procedural shapes for artwork drawn without sprite files.
enum class Shape { Rect, RoundRect, Circle, Ring, Star, Triangle };
enum class TextAlign { Left, Center, Right };

// One thing to draw, in canvas units (origin at the centre, x right, y up).
struct DrawItem {
    enum class Kind { Image, Text, Line };
    Kind kind = Kind::Image;
    uint64_t nodeId = 0;
    Affine world;                  // the node's world transform
    float x = 0, y = 0, w = 0, h = 0;  // rectangle in the node's local space (lower-left corner and size)
    Color color;                   // group opacity already multiplied into alpha
    // Image
    Shape shape = Shape::Rect;
    float radius = 0;     // corner radius (RoundRect), ring thickness (Ring), inner radius ratio (Star)
    int points = 5;       // star points; triangle: 0 up, 1 right, 2 down, 3 left
    std::shared_ptr<const SpriteAsset> sprite;   // when set, drawn instead of the shape
    std::shared_ptr<const Material> material;    // none: default look; shader "grey": greyed
    // Text
    std::string text;
    float fontSize = 34;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    // Line (world-space points)
    std::vector<Vec3> linePoints;
    float lineWidth = 1;     // at the first point
    float lineEndWidth = 1;  // at the last point; the width runs linearly between them
    // Static caching: items under a node marked static share that node's id here, contiguously.
    // A back end may draw such a run once into a texture (in the cache root's local space) and reuse it.
    uint64_t cacheRoot = 0;
    bool operator==(const DrawItem&) const = default;
};

// A node marked static, as drawn this frame.
struct CacheRoot {
    uint64_t id = 0;
    Affine world;     // its world transform
    float alpha = 1;  // the group opacity it inherits (its own included); its items' alphas already hold it
    bool operator==(const CacheRoot&) const = default;
};

// The fade a back end's cached drawing of a static run holds: the root's alpha when the drawing is made anew
// anyway or the fade holds still (each part blended with its own alpha, as drawn one by one); while it fades,
// what the drawing holds already if that is at least what the root shows, else 1 (the drawing copied fainter).
inline float HeldFade(bool drawnAnew, float lastAlpha, float alpha, float held) {
    if (drawnAnew || lastAlpha == alpha) return alpha;
    return held >= alpha ? held : 1.f;
}

struct DisplayList {
    Vec2 canvasSize{1920, 1080};
    Color clearColor{0.0627f, 0.2235f, 0.2941f, 1};
    std::vector<DrawItem> items;
    // Every cache root that appears in items.
    std::vector<CacheRoot> cacheRoots;
};

// Draws a frame. Implementations: the null renderer (keeps the list for tests) and SDL.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const DisplayList& list) = 0;
};

class NullRenderer : public Renderer {
public:
    void Render(const DisplayList& list) override {
        last = list;
        ++frames;
    }
    DisplayList last;
    int frames = 0;
};

}  // namespace engine
