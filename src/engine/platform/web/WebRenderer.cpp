/*
 * Turns a DisplayList into canvas calls, reusing earlier work where it can. Render times
 * RenderList, which skips a list whose signature equals the last one and otherwise walks the items
 * in order: those with a cacheRoot go to DrawRun, which keeps the whole group as one image, and
 * the rest to DrawItem. Shapes are drawn from masks of rounded sizes held in masks_, sprites and
 * runs from images in sprites_ and runs_, with ids from nextImage_. stats_.frames counts drawn
 * frames only and is also the clock by which runs_ and seen_ age.
 */
#include "engine/platform/web/WebRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <emscripten/html5.h>

#include "engine/platform/DrawShared.hpp"
#include "engine/platform/web/WebGfx.hpp"

namespace engine {
namespace {

using draw::DrawColor;
using draw::IsGrey;
using draw::ScaleX;
using draw::ScaleY;
constexpr auto Byte = draw::ToByte;

int Rgb(Color c) {
    return Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
}

// Page images are y-down: this maps an image's top-left corner to the local point (x, top).
Affine FlipAt(const Affine& m, float x, float top) {
    // With x = 5 and top = 30, image point (0, 0) lands on (5, 30) and (0, 20) on (5, 10).
    return m * Affine{1, 0, 0, -1, x, top, 0};
}

// The next size up on a scale of `steps` sizes an octave, so that shapes of nearly one size share a mask.
float Bucket(float size, float steps = 16) {
    // A size of 100 at 16 steps: log2 is 6.64, times 16 is 106.3, rounded up to 107, and
    // 2^(107/16) = 103.07 gives 104. At 2 steps it gives 128. Up to 8 pixels the 16 steps lie
    // closer than a pixel, so sizes are just rounded up.
    if (size <= 8) return std::ceil(size);
    return std::ceil(std::exp2(std::ceil(std::log2(size) * steps) / steps));
}

class Hash {
public:
    void Add(uint64_t v) { hash_ ^= v + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2); }
    void Add(float v) {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        Add(static_cast<uint64_t>(u));
    }
    void Add(const Affine& m) {
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) Add(v);
    }
    void Add(const std::string& s) { Add(static_cast<uint64_t>(std::hash<std::string>{}(s))); }
    uint64_t Value() const { return hash_ ? hash_ : 1; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

// Both Signature and DrawRun rely on this hash: a drawn property missing here could change without
// the picture being redrawn. Sprites count by address, not by content. alphaScale lets DrawRun
// divide out the fade that its root passes down.
void AddItem(Hash& h, const engine::DrawItem& it, const Affine& world, float alphaScale) {
    h.Add(static_cast<uint64_t>(it.kind) << 8 | static_cast<uint64_t>(it.shape));
    h.Add(world);
    for (float v : {it.x, it.y, it.w, it.h, it.radius, it.fontSize, it.lineWidth, it.lineEndWidth}) h.Add(v);
    const Color c = DrawColor(it, alphaScale);
    for (float v : {c.r, c.g, c.b, c.a}) h.Add(v);
    h.Add(static_cast<uint64_t>(it.points) << 8 | static_cast<uint64_t>(it.align) << 1 | (it.bold ? 1u : 0u));
    h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(it.sprite.get())));
    if (!it.text.empty()) h.Add(it.text);
    for (const Vec3& p : it.linePoints) {
        h.Add(p.x);
        h.Add(p.y);
    }
}

}  // namespace

WebRenderer::WebRenderer(WebRendererOptions options) : options_(std::move(options)) {
    gfx_init(options_.canvas.c_str(), options_.fontFamily.c_str());
}

WebRenderer::~WebRenderer() {
    for (const auto& [params, id] : masks_) gfx_image_drop(id);
    for (const auto& [key, s] : sprites_) gfx_image_drop(s.image);
    for (const auto& [key, r] : runs_) gfx_image_drop(r.image);
}

uint64_t WebRenderer::Signature(const DisplayList& list, int width, int height) {
    Hash h;
    // The size is part of the signature because resizing a canvas clears it, so the same list has
    // to be drawn again.
    h.Add(static_cast<uint64_t>(width) << 32 | static_cast<uint64_t>(height));
    for (float v : {list.clearColor.r, list.clearColor.g, list.clearColor.b}) h.Add(v);
    for (const auto& it : list.items) AddItem(h, it, it.world, 1);
    return h.Value();
}

void WebRenderer::Render(const DisplayList& list) {
    const double start = emscripten_get_now();
    RenderList(list);
    stats_.lastRenderMs = emscripten_get_now() - start;
}

void WebRenderer::RenderList(const DisplayList& list) {
    if (!gfx_ready()) return;
    const int w = gfx_width(), h = gfx_height();
    // An unchanged picture is already on the page.
    const uint64_t signature = Signature(list, w, h);
    if (signature == lastSignature_) {
        ++stats_.skippedFrames;
        return;
    }
    lastSignature_ = signature;
    ++stats_.frames;
    letterbox_ = Letterbox::Fit(list.canvasSize, static_cast<float>(w), static_cast<float>(h));
    const Affine toPixels = letterbox_.CanvasToPixels();
    const Color& bg = list.clearColor;
    gfx_begin(0, Byte(bg.r), Byte(bg.g), Byte(bg.b), letterbox_.x, letterbox_.y, letterbox_.width, letterbox_.height);
    for (size_t i = 0; i < list.items.size();) {
        if (list.items[i].cacheRoot != 0) {
            i = DrawRun(list, i, toPixels);
            continue;
        }
        DrawItem(list.items[i], toPixels);
        ++i;
    }
    gfx_end(0);
    // Images of runs that were not drawn for a while belong to closed views.
    if (stats_.frames % 120 == 0) {
        std::erase_if(seen_, [this](const auto& entry) { return entry.second.frame + 2 < stats_.frames; });
        for (auto it = runs_.begin(); it != runs_.end();) {
            // Looked at every 120 frames, a run goes once it was last drawn more than 120 frames
            // ago. A run faded out entirely does not renew lastFrame in DrawRun, so it ages too.
            if (it->second.lastFrame + 120 < stats_.frames) {
                gfx_image_drop(it->second.image);
                it = runs_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void WebRenderer::DrawItem(const engine::DrawItem& item, const Affine& toPixels) {
    if (item.color.a <= 0.5f / 255.f) return;
    switch (item.kind) {
        case engine::DrawItem::Kind::Image:
            DrawImage(item, toPixels * item.world);
            break;
        case engine::DrawItem::Kind::Text:
            DrawText(item, toPixels * item.world);
            break;
        case engine::DrawItem::Kind::Line:
            // Lines get toPixels without item.world, as their points are already in canvas units.
            DrawLine(item, toPixels);
            break;
    }
}

void WebRenderer::DrawImage(const engine::DrawItem& item, const Affine& m) {
    const float sx = ScaleX(m), sy = ScaleY(m);
    const float pw = item.w * sx, ph = item.h * sy;
    // Also keeps pw and ph away from zero, which the radius below divides by.
    if (pw < 0.25f || ph < 0.25f) return;
    const Color color = DrawColor(item, runAlphaScale_);
    const Affine at = FlipAt(m, item.x, item.y + item.h);
    if (item.sprite) {
        const int drawn = gfx_sprite_draw(Sprite(item.sprite), IsGrey(item), color.a, at.a, at.b, at.c, at.d, at.tx,
                                          at.ty, item.w, item.h);
        if (drawn >= 0) return;
        // An undecodable sprite is drawn as its plain rectangle, so the layout stays visible.
    }
    if (item.sprite || item.shape == Shape::Rect) {
        gfx_fill_style(Byte(color.r), Byte(color.g), Byte(color.b));
        gfx_rect(color.a, at.a, at.b, at.c, at.d, at.tx, at.ty, item.w, item.h);
        return;
    }
    // While it grows or shrinks (a view opening) a shape is drawn scaled down from a few coarse sizes instead
    // of being rasterised anew every frame; once it holds still it gets a mask close to its size.
    const float steps = Resizing(item, pw, ph) ? 2 : 16;
    const float bw = Bucket(pw, steps), bh = Bucket(ph, steps);
    ShapeRaster::Params p;
    p.shape = item.shape;
    p.width = std::max(1, static_cast<int>(bw));
    p.height = std::max(1, static_cast<int>(bh));
    // The radius follows the mask, not the item: 10 on a box of 100 by 100 pixels at scale 1
    // becomes 10 * 104 / 100 = 10.4, in quarters 10.5. A star's radius is not scaled with the
    // size. The rounding, and the zeroed radius and points below, let shapes that look alike share
    // one mask.
    p.radius = p.shape == Shape::Star ? std::round(item.radius * 1000.f) / 1000.f
                                      : std::round(item.radius * std::min(sx * bw / pw, sy * bh / ph) * 4.f) / 4.f;
    if (p.shape == Shape::Circle) p.radius = 0;
    p.points = p.shape == Shape::Star || p.shape == Shape::Triangle ? item.points : 0;
    const int mask = Mask(p);
    if (mask) gfx_mask_draw(mask, Rgb(color), color.a, at.a, at.b, at.c, at.d, at.tx, at.ty, item.w, item.h);
}

void WebRenderer::DrawText(const engine::DrawItem& item, const Affine& m) {
    const float sx = ScaleX(m), sy = ScaleY(m);
    if (item.text.empty() || sx < 1e-6f || sy < 1e-6f || item.fontSize * sy < 1.5f) return;
    const Color color = DrawColor(item, runAlphaScale_);
    // Like the desktop: texts with line breaks wrap to the box, and so does a paragraph in a tall box.
    float wrap = 0;
    // gfx_text breaks at newlines even without wrap, so wrap only matters for lines longer than
    // the box. A text without newlines wraps if it is more than 1 unit wider than a box at least
    // 1.8 font sizes high, which is 36 for a font of 20; otherwise it stays on one line.
    if (item.w >= 1 &&
        (item.text.find('\n') != std::string::npos ||
         (item.h >= 1.8f * item.fontSize && gfx_text_width(item.text.c_str(), item.fontSize, item.bold) > item.w + 1)))
        wrap = item.w;
    const float x = item.align == TextAlign::Left    ? item.x
                    : item.align == TextAlign::Right ? item.x + item.w
                                                     : item.x + item.w / 2;
    const Affine at = FlipAt(m, x, item.y + item.h / 2);
    const int align = item.align == TextAlign::Left ? -1 : item.align == TextAlign::Right ? 1 : 0;
    gfx_fill_style(Byte(color.r), Byte(color.g), Byte(color.b));
    gfx_text(item.text.c_str(), item.fontSize, item.bold, align, wrap, color.a, at.a, at.b, at.c, at.d, at.tx, at.ty);
}

void WebRenderer::DrawLine(const engine::DrawItem& item, const Affine& toPixels) {
    const Color color = DrawColor(item, runAlphaScale_);
    std::vector<float> quads;
    quads.reserve(item.linePoints.size() * 8);
    draw::LineQuads(item, toPixels, [&](Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
        for (Vec2 p : {a1, a2, b1, b2}) {
            quads.push_back(p.x);
            quads.push_back(p.y);
        }
    });
    if (quads.empty()) return;
    gfx_fill_style(Byte(color.r), Byte(color.g), Byte(color.b));
    gfx_quads(quads.data(), static_cast<int>(quads.size() / 8), color.a);
}

size_t WebRenderer::DrawRun(const DisplayList& list, size_t first, const Affine& toPixels) {
    const uint64_t root = list.items[first].cacheRoot;
    size_t end = first;
    while (end < list.items.size() && list.items[end].cacheRoot == root) ++end;
    const Affine* rootWorld = nullptr;
    float alpha = 0;
    for (const CacheRoot& c : list.cacheRoots)
        if (c.id == root) {
            rootWorld = &c.world;
            alpha = std::clamp(c.alpha, 0.f, 1.f);
        }
    const Affine rootToPixels = rootWorld ? toPixels * *rootWorld : toPixels;
    // The square root of the determinant is the mean scale: 2 by 2 has determinant 4 and gives 2,
    // and a rotation changes nothing.
    const float pixelScale = std::sqrt(std::fabs(rootToPixels.a * rootToPixels.d - rootToPixels.b * rootToPixels.c));
    if (!rootWorld || pixelScale < 1e-4f) {
        for (size_t i = first; i < end; ++i) DrawItem(list.items[i], toPixels);
        return end;
    }
    const Affine inverse = rootWorld->Inverse();
    // The run is drawn without the fade it inherits and faded as a whole, so a fade does not draw it anew.
    if (alpha <= 0.5f / 255.f) return end;
    // Rounded up in steps, so a slow zoom reuses the image for a while: 1.5 becomes 96, then 99,
    // and 99 / 64 = 1.547. The matrix that draws the image scales it back. Times 64 keeps usual
    // scales out of Bucket's whole-number range.
    const float scale = Bucket(pixelScale * 64) / 64;
    Hash h;
    h.Add(scale);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = first; i < end; ++i) {
        const auto& it = list.items[i];
        // Relative to the root, so moving the root as a whole does not count as a change.
        const Affine local = inverse * it.world;
        AddItem(h, it, local, 1 / alpha);
        auto extend = [&](Vec3 p) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        };
        if (it.kind == engine::DrawItem::Kind::Line) {
            // Without padding a level line would have a box of no height and be dropped by the
            // test below.
            const float pad = std::max(it.lineWidth, it.lineEndWidth);
            for (const Vec3& p : it.linePoints) {
                const Vec3 q = inverse.Apply(p);
                extend({q.x - pad, q.y - pad, 0});
                extend({q.x + pad, q.y + pad, 0});
            }
            continue;
        }
        for (Vec3 p :
             {Vec3{it.x, it.y}, Vec3{it.x + it.w, it.y}, Vec3{it.x, it.y + it.h}, Vec3{it.x + it.w, it.y + it.h}})
            extend(local.Apply(p));
    }
    if (x1 <= x0 || y1 <= y0) return end;
    // A pixel of margin for anti-aliased edges.
    x0 -= 2 / scale, y0 -= 2 / scale, x1 += 2 / scale, y1 += 2 / scale;
    const int width = std::min(4096, static_cast<int>(std::ceil((x1 - x0) * scale)));
    const int height = std::min(4096, static_cast<int>(std::ceil((y1 - y0) * scale)));
    Run& run = runs_[root];
    run.lastFrame = stats_.frames;
    const bool changed = run.image == 0 || run.signature != h.Value() || run.width != width || run.height != height;
    // Drawn anew anyway: at the alpha it has now, which it most likely keeps.
    const float baked = HeldFade(changed, run.lastAlpha, alpha, run.baked);
    // Set only after HeldFade has seen the alpha of the frame before.
    run.lastAlpha = alpha;
    if (changed || baked != run.baked) {
        run.baked = baked;
        // An image of the same size is reused: gfx_begin clears it.
        if (run.image == 0 || run.width != width || run.height != height) {
            if (run.image) gfx_image_drop(run.image);
            run.image = nextImage_++;
            gfx_run_create(run.image, width, height);
        }
        run.signature = h.Value();
        run.width = width, run.height = height, run.scale = scale;
        // Root units have y up, so the image's top-left corner is (x0, y1).
        run.originX = x0, run.originY = y1;
        ++stats_.runsDrawn;
        gfx_begin(run.image, 0, 0, 0, 0, 0, 0, 0);
        // Read from the right: canvas to root units, then to image pixels with (x0, y1) at 0, 0
        // and y down. Line points, being in canvas units, pass through the same matrix.
        const Affine runPixels = Affine{scale, 0, 0, -scale, -x0 * scale, y1 * scale, 0} * inverse;
        // The image holds the items as if the root's alpha were run.baked, and gfx_image_draw
        // makes up the rest with alpha / baked. An item of 0.8 under a fade of 0.5 arrives with
        // 0.4; baked at 1 it is scaled by 2 to 0.8 in the image and drawn at 0.5, which is 0.4
        // again.
        runAlphaScale_ = run.baked / alpha;
        drawingRun_ = true;
        for (size_t i = first; i < end; ++i) DrawItem(list.items[i], runPixels);
        drawingRun_ = false;
        runAlphaScale_ = 1;
        gfx_end(run.image);
    }
    const Affine at = rootToPixels * Affine{1 / run.scale, 0, 0, -1 / run.scale, run.originX, run.originY, 0};
    gfx_image_draw(run.image, std::min(1.f, alpha / run.baked), at.a, at.b, at.c, at.d, at.tx, at.ty,
                   static_cast<float>(run.width), static_cast<float>(run.height));
    return end;
}

bool WebRenderer::Resizing(const engine::DrawItem& item, float pw, float ph) {
    if (drawingRun_ || item.nodeId == 0) return false;  // a run is drawn once, as exactly as it can be
    Seen& s = seen_[item.nodeId];
    // True only if the node was also drawn in the frame before and its size moved by more than
    // half a pixel; frame 0 marks an entry just made. Worked out before s is overwritten. Growing
    // from 100 to 104 pixels, both sizes use the same 128 mask.
    const bool resizing =
        s.frame + 1 >= stats_.frames && s.frame != 0 && (std::fabs(s.w - pw) > 0.5f || std::fabs(s.h - ph) > 0.5f);
    s = {pw, ph, stats_.frames};
    return resizing;
}

int WebRenderer::Mask(const ShapeRaster::Params& params) {
    if (auto it = masks_.find(params); it != masks_.end()) return it->second;
    const size_t bytes = static_cast<size_t>(params.width) * static_cast<size_t>(params.height) * 4;
    if (params.width > 4096 || params.height > 4096) return 0;
    // All masks go at once when the budget is passed. This may happen in the middle of a frame, as
    // what was drawn with them is already in the target's pixels.
    if (maskBytes_ + bytes > options_.maskBudget) DropAllMasks();
    const std::vector<uint8_t> cover = ShapeRaster::Coverage(params);
    if (cover.empty()) return 0;
    const int id = nextImage_++;
    gfx_mask_create(id, cover.data(), params.width, params.height);
    masks_.emplace(params, id);
    maskBytes_ += bytes;
    ++stats_.masksMade;
    return id;
}

void WebRenderer::DropAllMasks() {
    for (const auto& [params, id] : masks_) gfx_image_drop(id);
    masks_.clear();
    maskBytes_ = 0;
}

int WebRenderer::Sprite(const std::shared_ptr<const SpriteAsset>& sprite) {
    auto& entry = sprites_[sprite.get()];
    // An entry just made has image 0: the bytes go to the page once, which copies them, and later
    // calls return the id.
    if (entry.image == 0) {
        entry.asset = sprite;
        entry.image = nextImage_++;
        gfx_sprite_create(entry.image, sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
    }
    return entry.image;
}

}  // namespace engine
