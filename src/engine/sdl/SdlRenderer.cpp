/*
 * Turns a display list into SDL draw calls. Draw() fits the canvas into the output and walks the
 * items in list order: with target support, neighbours under one cache root go to DrawCachedRun(),
 * other items to DrawOne(), which picks the image, text or line path. Sprites, shape masks, texts
 * and cached runs are put down by DrawTexture(), which handles rotation and mirroring.
 * RebuildRun() paints a run with the same DrawOne(), given a transform to texture pixels instead
 * of screen pixels. Local y points up and pixel y down, so an unrotated transform has a > 0 and d
 * < 0.
 */
#include "engine/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.hpp"

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Negative for the usual canvas-to-pixel transform because y flips: a = 2, d = -2 gives -4. The
// size is the area scale, and the sign tells DrawTexture() whether the item is mirrored.
float Det(const Affine& m) {
    return m.a * m.d - m.b * m.c;
}
float ScaleX(const Affine& m) {
    return std::hypot(m.a, m.b);
}
float ScaleY(const Affine& m) {
    return std::hypot(m.c, m.d);
}

// The screen's usual orientation: no rotation, no mirror (y flips between canvas and pixels).
bool Upright(const Affine& m) {
    // The off-axis terms are measured against the axis terms, so the tolerance holds at any scale:
    // with a = 0.5, b may reach 0.00005. The sign tests turn away mirrored and half-turned items.
    return std::fabs(m.b) <= 1e-4f * std::fabs(m.a) && std::fabs(m.c) <= 1e-4f * std::fabs(m.d) && m.a > 0 && m.d < 0;
}

bool IsGrey(const DrawItem& item) {
    return item.material && item.material->shader == "grey";
}

// The colour an item is drawn in: greyed by the grey material, its alpha scaled (a cached run is normalised).
Color DrawColor(const DrawItem& item, float alphaScale) {
    Color c = item.color;
    // A cached run passes 1 / its strongest alpha, and rounding could lift that item slightly
    // above 1, hence the cap. With alphas 0.5 and 0.25 the scale is 2 and the items are drawn at 1
    // and 0.5.
    c.a = std::min(1.f, c.a * alphaScale);
    if (IsGrey(item)) {
        const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {l, l, l, c.a};
    }
    return c;
}

uint32_t Argb(Color c) {
    return uint32_t(ToByte(c.a)) << 24 | uint32_t(ToByte(c.r)) << 16 | uint32_t(ToByte(c.g)) << 8 | ToByte(c.b);
}

constexpr Color NoTint{1, 1, 1, 1};

// FNV-1a over quantised values: what a static run looks like, independent of where its root stands.
class Signature {
public:
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xFF;
            hash_ *= 1099511628211ull;
        }
    }
    // Values that round to the same step hash alike, so float noise from the inverse transform
    // rarely forces a redraw: at step 0.01 both 3.001 and 3.004 become 300, while 3.006 becomes
    // 301.
    void Add(float v, float step) { Add(static_cast<uint64_t>(std::llround(static_cast<double>(v) / step))); }
    void Add(const std::string& s) {
        Add(static_cast<uint64_t>(s.size()));
        for (unsigned char c : s) {
            hash_ ^= c;
            hash_ *= 1099511628211ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

// An opaque rectangle over the whole canvas area (the usual background) makes clearing it needless.
bool CoversArea(const DrawItem& it, const Affine& toPixels, const SDL_Rect& area) {
    // Whatever might let the background through rules the item out: a sprite may have transparent
    // pixels, and an item of a cached run is drawn through its texture.
    if (it.kind != DrawItem::Kind::Image || it.shape != Shape::Rect || it.sprite || it.cacheRoot != 0 || it.color.a < 1)
        return false;
    const Affine m = toPixels * it.world;
    if (!Upright(m)) return false;
    const Vec3 a = m.Apply({it.x, it.y + it.h, 0}), b = m.Apply({it.x + it.w, it.y, 0});
    return a.x <= static_cast<float>(area.x) && a.y <= static_cast<float>(area.y) &&
           b.x >= static_cast<float>(area.x + area.w) && b.y >= static_cast<float>(area.y + area.h);
}

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(Vec3 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

}  // namespace

// options_ is declared before textures_, so it is already filled when the font paths and the
// budget are read from it; the parameter has been moved from by then.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlRendererOptions options)
    : renderer_(renderer),
      options_(std::move(options)),
      textures_(renderer, options_.fonts.regular, options_.fonts.bold, options_.textureBudget) {
    targetsSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, run] : runs_)
        if (run.texture) SDL_DestroyTexture(run.texture);
}

void SdlRenderer::Render(const DisplayList& list) {
    Draw(list);
    if (options_.present) SDL_RenderPresent(renderer_);
}

void SdlRenderer::Draw(const DisplayList& list) {
    ++stats_.frames;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    letterbox_ = Letterbox::Fit(list.canvasSize, static_cast<float>(ow), static_cast<float>(oh));

    const SDL_Rect area{static_cast<int>(std::lround(letterbox_.x)), static_cast<int>(std::lround(letterbox_.y)),
                        static_cast<int>(std::lround(letterbox_.width)),
                        static_cast<int>(std::lround(letterbox_.height))};
    const Affine toPixels = letterbox_.CanvasToPixels();
    // Each full-screen pass costs a fair share of a frame: paint the bars and the background only where
    // nothing opaque covers them anyway.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (area.x > 0 || area.y > 0 || area.w < ow || area.h < oh) SDL_RenderClear(renderer_);
    if (list.items.empty() || !CoversArea(list.items.front(), toPixels, area)) {
        const Color& bg = list.clearColor;
        SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
        SDL_RenderFillRect(renderer_, &area);
    }
    SDL_RenderSetClipRect(renderer_, &area);
    for (size_t i = 0; i < list.items.size();) {
        if (list.items[i].cacheRoot != 0 && targetsSupported_) {
            // The returned index is at least i + 1, since the first item always belongs to its own
            // run, so the loop moves on.
            i = DrawCachedRun(list, i, toPixels);
            continue;
        }
        DrawOne(list.items[i], toPixels, 1);
        ++i;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    DropStaleRuns();
}

bool SdlRenderer::SaveScreenshot(const DisplayList& list, const std::filesystem::path& file) {
    // Not Render(): SDL leaves the back buffer undefined after a present, so the pixels are read
    // before one.
    Draw(list);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Error("Cannot write screenshot " + file.string() + ": " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) Log::Error("Cannot write screenshot " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

void SdlRenderer::DrawOne(const DrawItem& item, const Affine& worldToPixels, float alphaScale) {
    const Color color = DrawColor(item, alphaScale);
    // Below half a byte step the alpha would round to 0 and nothing would show.
    if (color.a <= 0.5f / 255.f) return;
    switch (item.kind) {
        case DrawItem::Kind::Image:
            DrawImage(item, worldToPixels * item.world, color);
            break;
        case DrawItem::Kind::Text:
            DrawText(item, worldToPixels * item.world, color);
            break;
        case DrawItem::Kind::Line:
            // Line points are already in world space, so item.world is not applied as it is for
            // the other kinds.
            DrawLine(item, worldToPixels, color);
            break;
    }
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, int texW, int texH, const Affine& m, float x, float y, float w,
                              float h, Color color) {
    float pw = w * ScaleX(m), ph = h * ScaleY(m);
    // At its own size a copy is a plain blit: sharper and much cheaper than a scaled one.
    if (std::fabs(pw - static_cast<float>(texW)) < 1.5f && std::fabs(ph - static_cast<float>(texH)) < 1.5f) {
        pw = static_cast<float>(texW);
        ph = static_cast<float>(texH);
    }
    // The position goes by the centre, since SDL_RenderCopyExF turns about the centre of dst when
    // given no other point.
    const Vec3 c = m.Apply({x + w / 2, y + h / 2, 0});
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    if (Upright(m)) {
        const SDL_FRect dst{std::round(c.x - pw / 2), std::round(c.y - ph / 2), pw, ph};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
    // This is the angle of the mapped x axis; pixel y points down, so it runs clockwise as SDL
    // expects. SDL flips before it rotates, and a positive determinant means a mirror. Mirrored in
    // x, a = -1 and d = -1: the angle is 180 and the determinant 1, and a vertical flip plus a
    // half turn makes the wanted horizontal mirror.
    const double angle = std::atan2(m.b, m.a) * 180.0 / Pi;
    const SDL_FRect dst{c.x - pw / 2, c.y - ph / 2, pw, ph};
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr,
                      Det(m) > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlRenderer::DrawImage(const DrawItem& item, const Affine& m, Color color) {
    const float sx = ScaleX(m), sy = ScaleY(m);
    const float pw = item.w * sx, ph = item.h * sy;
    if (pw < 0.25f || ph < 0.25f) return;
    if (item.sprite) {
        if (const auto* e = textures_.Sprite(item.sprite, IsGrey(item))) {
            DrawTexture(e->texture, e->width, e->height, m, item.x, item.y, item.w, item.h, color);
            return;
        }
        // An undecodable sprite is drawn as its plain rectangle, so the layout stays visible.
    }
    // An opaque upright rectangle is a plain fill, the cheapest thing there is.
    if ((item.sprite || item.shape == Shape::Rect) && Upright(m) && color.a >= 1) {
        const Vec3 topLeft = m.Apply({item.x, item.y + item.h, 0});
        const SDL_FRect r{topLeft.x, topLeft.y, pw, ph};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // The mask is described in pixels, not units: a corner radius of 10 at a scale of 0.503 is
    // 5.03, kept as 5.0 after rounding to a quarter pixel. A star's radius is not scaled and keeps
    // three decimals.
    ShapeRaster::Params p;
    p.shape = item.sprite ? Shape::Rect : item.shape;
    p.width = std::max(1, static_cast<int>(std::lround(pw)));
    p.height = std::max(1, static_cast<int>(std::lround(ph)));
    // Quantised so that a shape that only moves keeps hitting the same cached mask.
    p.radius = p.shape == Shape::Star ? std::round(item.radius * 1000.f) / 1000.f
                                      : std::round(item.radius * std::min(sx, sy) * 4.f) / 4.f;
    // Fields the shape does not use are zeroed, so items that differ only in them ask for the same
    // mask.
    if (p.shape == Shape::Rect || p.shape == Shape::Circle) p.radius = 0;
    p.points = p.shape == Shape::Star || p.shape == Shape::Triangle ? item.points : 0;
    if (const auto* e = textures_.Shape(p, Argb(color)))
        DrawTexture(e->texture, e->width, e->height, m, item.x, item.y, item.w, item.h, NoTint);
}

bool SdlRenderer::PlaceText(const DrawItem& item, const Affine& m, Color color, TextPlacement& out) {
    const float sx = ScaleX(m), sy = ScaleY(m);
    if (item.text.empty() || sx < 1e-6f || sy < 1e-6f) return false;
    // Text is rendered at its final pixel size, so its texture needs no scaling: font size 36 at a
    // scale of 0.5 gives 18 px. Above the cap the text simply stops growing.
    const int px = std::min(512, static_cast<int>(std::lround(item.fontSize * sy)));
    if (px < 2) return false;
    const float rectW = item.w * sx;
    // -1 asks for a single line, 0 breaks at newlines only, and a positive value is the wrap width
    // in pixels. Text without a newline wraps only when it is too wide and its box is at least 1.8
    // font sizes tall, which is 36 px for 20 px text.
    int wrap = -1;
    if (item.text.find('\n') != std::string::npos) {
        wrap = rectW >= 1 ? static_cast<int>(std::lround(rectW)) : 0;
    } else if (rectW >= 1 && item.h * sy >= 1.8f * static_cast<float>(px) &&
               static_cast<float>(textures_.TextWidth(item.text, px, item.bold)) > rectW + 1) {
        wrap = static_cast<int>(std::lround(rectW));  // a paragraph in a tall box breaks into lines
    }
    out.entry = textures_.Text(item.text, px, item.bold, wrap, item.align, Argb(color));
    if (!out.entry) return false;
    // Back from pixels to local units, since DrawTexture() applies m again: a 120 px wide texture
    // at a scale of 0.5 covers 240 units.
    out.w = static_cast<float>(out.entry->width) / sx;
    out.h = static_cast<float>(out.entry->height) / sy;
    switch (item.align) {
        case TextAlign::Left:
            out.x = item.x;
            break;
        case TextAlign::Center:
            out.x = item.x + (item.w - out.w) / 2;
            break;
        case TextAlign::Right:
            out.x = item.x + item.w - out.w;
            break;
    }
    out.y = item.y + (item.h - out.h) / 2;
    return true;
}

void SdlRenderer::DrawText(const DrawItem& item, const Affine& m, Color color) {
    TextPlacement t;
    if (!PlaceText(item, m, color, t)) return;
    DrawTexture(t.entry->texture, t.entry->width, t.entry->height, m, t.x, t.y, t.w, t.h, NoTint);
}

void SdlRenderer::DrawLine(const DrawItem& item, const Affine& worldToPixels, Color color) {
    const size_t n = item.linePoints.size();
    if (n < 2) return;
    // The root of the determinant is the mean scale, so the width does not depend on the line's
    // direction; the minimum of one pixel keeps thin lines visible.
    const float half = std::max(item.lineWidth * std::sqrt(std::fabs(Det(worldToPixels))), 1.f) / 2;
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    verts.reserve((n - 1) * 4);
    indices.reserve((n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3 a = worldToPixels.Apply(item.linePoints[i]);
        const Vec3 b = worldToPixels.Apply(item.linePoints[i + 1]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::hypot(dx, dy);
        // Coinciding points have no direction, and the next step divides by len.
        if (len < 1e-4f) continue;
        // The normal, half a line width long. From (0,0) to (10,0) with half = 1 it is (0,1), so
        // the corners are (0,1), (0,-1), (10,1) and (10,-1); the two triangles share the diagonal
        // between corners 1 and 2.
        const float nx = -dy / len * half, ny = dx / len * half;
        const int base = static_cast<int>(verts.size());
        verts.push_back({{a.x + nx, a.y + ny}, c, {0, 0}});
        verts.push_back({{a.x - nx, a.y - ny}, c, {0, 0}});
        verts.push_back({{b.x + nx, b.y + ny}, c, {0, 0}});
        verts.push_back({{b.x - nx, b.y - ny}, c, {0, 0}});
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
    }
    if (verts.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

size_t SdlRenderer::DrawCachedRun(const DisplayList& list, size_t begin, const Affine& canvasToPixels) {
    const uint64_t rootId = list.items[begin].cacheRoot;
    size_t end = begin;
    float alpha = 0;
    while (end < list.items.size() && list.items[end].cacheRoot == rootId)
        alpha = std::max(alpha, list.items[end++].color.a);

    const Affine* rootWorld = nullptr;
    for (const auto& [id, world] : list.cacheRoots)
        if (id == rootId) rootWorld = &world;
    if (!rootWorld) {  // no transform to cache against: draw the items as they are
        for (size_t i = begin; i < end; ++i) DrawOne(list.items[i], canvasToPixels, 1);
        return end;
    }
    const Affine rootToPixels = canvasToPixels * *rootWorld;
    const float scale = std::sqrt(std::fabs(Det(rootToPixels)));
    // Past this line alpha is above 0, which the divisions by it need. Returning here leaves the
    // run's entry untouched, so a run that stays hidden ages out in DropStaleRuns().
    if (scale < 1e-4f || alpha <= 0) return end;  // scaled to nothing or fully transparent
    const Affine rootInverse = rootWorld->Inverse();

    // The run is normalised by its strongest alpha, so fading the whole board does not redraw it.
    Signature sig;
    for (size_t i = begin; i < end; ++i) {
        const DrawItem& it = list.items[i];
        sig.Add(static_cast<uint64_t>(it.kind));
        // Taken relative to the root, so moving, turning or scaling the root leaves the signature
        // alone.
        const Affine r = rootInverse * it.world;
        for (float v : {r.a, r.b, r.c, r.d}) sig.Add(v, 1e-4f);
        for (float v : {r.tx, r.ty, it.x, it.y, it.w, it.h}) sig.Add(v, 1e-2f);
        for (float v : {it.color.r, it.color.g, it.color.b, it.color.a / alpha}) sig.Add(v, 1.f / 512.f);
        sig.Add(static_cast<uint64_t>(it.shape) << 8 | static_cast<uint64_t>(IsGrey(it)));
        sig.Add(it.radius, 1e-3f);
        sig.Add(static_cast<uint64_t>(it.points));
        sig.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(it.sprite.get())));
        if (it.kind == DrawItem::Kind::Text) {
            sig.Add(it.text);
            sig.Add(it.fontSize, 1e-2f);
            sig.Add(static_cast<uint64_t>(it.bold) << 8 | static_cast<uint64_t>(it.align));
        }
        if (it.kind == DrawItem::Kind::Line) {
            sig.Add(it.lineWidth, 1e-3f);
            for (const Vec3& p : it.linePoints) {
                const Vec3 q = rootInverse.Apply(p);
                sig.Add(q.x, 1e-2f);
                sig.Add(q.y, 1e-2f);
            }
        }
    }

    CachedRun& run = runs_[rootId];
    run.lastFrame = stats_.frames;
    // While the scale changes, the old texture is stretched and redrawn only once the scale
    // exceeds its own by 25%; when the scale holds still for a frame, 2% off is enough. Growing
    // from 1 to 1.2 keeps the texture until the growth stops, then redraws at 1.2; passing 1.25
    // redraws at once. run.scale starts at 0, but the texture test comes first, so the division is
    // not reached before a texture exists.
    const bool settled = std::fabs(scale - run.lastScale) <= 1e-4f * scale;
    const bool stale = !run.texture || run.signature != sig.Value() || scale > run.scale * 1.25f ||
                       (settled && std::fabs(scale / run.scale - 1) > 0.02f);
    run.lastScale = scale;
    if (stale) {
        run.signature = sig.Value();
        RebuildRun(run, list, begin, end, rootInverse, scale, alpha);
    }
    // Without a texture the run counts as stale again next frame, so a failed creation is retried.
    // The alpha divided out of the items comes back here: an item at 0.25 in a run whose strongest
    // is 0.5 stands at 0.5 in the texture, and 0.5 * 0.5 gives 0.25.
    if (run.texture)
        DrawTexture(run.texture, run.width, run.height, rootToPixels, run.x0, run.y0, run.x1 - run.x0, run.y1 - run.y0,
                    {1, 1, 1, alpha});
    return end;
}

void SdlRenderer::RebuildRun(CachedRun& run, const DisplayList& list, size_t begin, size_t end,
                             const Affine& rootInverse, float scale, float alpha) {
    ++stats_.cacheRedraws;
    // PlaceText() takes only scales from its transform, so this one needs no offset.
    const Affine scaleOnly{scale, 0, 0, -scale, 0, 0, 0};
    Box box;
    for (size_t i = begin; i < end; ++i) {
        const DrawItem& it = list.items[i];
        const Affine r = rootInverse * it.world;
        float x = it.x, y = it.y, w = it.w, h = it.h;
        if (it.kind == DrawItem::Kind::Line) {
            const float pad = it.lineWidth + 1;
            for (const Vec3& p : it.linePoints) {
                const Vec3 q = rootInverse.Apply(p);
                box.Add({q.x - pad, q.y - pad, 0});
                box.Add({q.x + pad, q.y + pad, 0});
            }
            continue;
        }
        TextPlacement t;
        if (it.kind == DrawItem::Kind::Text && PlaceText(it, scaleOnly * r, DrawColor(it, 1 / alpha), t)) {
            x = std::min(x, t.x), y = std::min(y, t.y);  // text may overflow its box
            // x and y may have moved, so the far edges start from the item's own box. A box from 0
            // to 100 with text from -10 to 110 gives x = -10 and w = 120.
            w = std::max(it.x + it.w, t.x + t.w) - x, h = std::max(it.y + it.h, t.y + t.h) - y;
        }
        for (Vec3 corner : {Vec3{x, y}, Vec3{x + w, y}, Vec3{x, y + h}, Vec3{x + w, y + h}}) box.Add(r.Apply(corner));
    }
    if (box.Empty()) {
        if (run.texture) SDL_DestroyTexture(run.texture);
        run.texture = nullptr;
        return;
    }
    // Two texture pixels on each side, in local units: 4 units at a scale of 0.5. The clear border
    // gives linear filtering something transparent to blend the edges with.
    const float margin = 2 / scale;
    box.x0 -= margin, box.y0 -= margin, box.x1 += margin, box.y1 += margin;
    float k = scale;
    const float side = std::max(box.x1 - box.x0, box.y1 - box.y0) * k;
    if (side > SdlTextures::MaxTextureSide) k *= SdlTextures::MaxTextureSide / side;
    const int tw = std::max(1, static_cast<int>(std::ceil((box.x1 - box.x0) * k)));
    const int th = std::max(1, static_cast<int>(std::ceil((box.y1 - box.y0) * k)));
    if (run.texture && (run.width != tw || run.height != th)) {
        SDL_DestroyTexture(run.texture);
        run.texture = nullptr;
    }
    if (!run.texture) {
        run.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (!run.texture) return;
        SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(run.texture, SDL_ScaleModeLinear);
        run.width = tw, run.height = th;
    }
    run.scale = k;
    // Texture pixels span exactly tw / k units, so the drawn box matches the texture.
    run.x0 = box.x0, run.y1 = box.y1;
    // The top left corner stays put and the rounding goes to the right and the bottom: 10.3 units
    // at k = 2 are 20.6, so 21 pixels, which span 10.5 units.
    run.x1 = box.x0 + static_cast<float>(tw) / k, run.y0 = box.y1 - static_cast<float>(th) / k;

    // A reused texture still holds the previous drawing, so it is cleared to transparent first.
    SDL_SetRenderTarget(renderer_, run.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // x becomes (x - x0) * k and y becomes (y1 - y) * k, so the top edge y1 lands on row 0.
    const Affine localToTexture{k, 0, 0, -k, -run.x0 * k, run.y1 * k, 0};
    const Affine worldToTexture = localToTexture * rootInverse;
    for (size_t i = begin; i < end; ++i) DrawOne(list.items[i], worldToTexture, 1 / alpha);
    // Draw() goes on with the items after the run, so the default target must be back by then.
    SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlRenderer::DropStaleRuns() {
    for (auto it = runs_.begin(); it != runs_.end();) {
        // A run last drawn in frame 10 is kept through frame 130 and destroyed in frame 131, so
        // one hidden for a moment can reuse its texture.
        if (it->second.lastFrame + 120 < stats_.frames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
