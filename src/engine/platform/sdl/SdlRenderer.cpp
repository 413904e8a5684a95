#include "engine/platform/sdl/SdlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.hpp"
#include "engine/platform/sdl/Backdrop.hpp"
#include "engine/platform/sdl/DrawHelpers.hpp"
#include "engine/platform/sdl/StaticRuns.hpp"

namespace engine {
using namespace sdldraw;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int MinDirectHole = 4096;  // pixels of an opaque copy worth leaving out of the backdrop fill

DirtyRegion::Rect PixelArea(const Letterbox& box) {
    const int x = static_cast<int>(std::lround(box.x)), y = static_cast<int>(std::lround(box.y));
    return {x, y, x + static_cast<int>(std::lround(box.width)), y + static_cast<int>(std::lround(box.height))};
}

// What of r lies outside hole, as up to four rectangles (the bands above and below, the sides between).
void Subtract(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &hole, &in)) {
        out.push_back(r);
        return;
    }
    if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
    if (in.y + in.h < r.y + r.h) out.push_back({r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h});
    if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
    if (in.x + in.w < r.x + r.w) out.push_back({in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h});
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlRendererOptions options)
    : renderer_(renderer),
      options_(std::move(options)),
      textures_(renderer, options_.fonts.regular, options_.fonts.bold,
                options_.textureBudget ? options_.textureBudget : 16u << 20),
      runs_(renderer) {
    targetsSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(const DisplayList& list) {
    if (!options_.drawFrames) return;
    runs_.NewList();
    if (!options_.partialRedraw) {
        Draw(list, nullptr);
        Present(nullptr);
        return;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Letterbox box = Letterbox::Fit(list.canvasSize, static_cast<float>(ow), static_cast<float>(oh));
    const Affine toPixels = box.CanvasToPixels();
    const Backdrop backdrop(list, toPixels, ow, PixelArea(box), TextWidths());
    // A static run about to be drawn anew changes pixels the list does not show changing: its parts are redrawn.
    std::vector<uint64_t> rebuilding;
    for (size_t i = 0; i < list.items.size();) {
        if (list.items[i].cacheRoot == 0 || !targetsSupported_) {
            ++i;
            continue;
        }
        bool r = false;
        const uint64_t root = list.items[i].cacheRoot;
        i = runs_.WouldRebuild(list, i, toPixels, backdrop, r);
        if (r) rebuilding.push_back(root);
    }
    // What was drawn approximately last frame (scaled from a coarser size, faded) is drawn exactly now.
    const auto redraw = [this, &rebuilding](const DrawItem& it) {
        if (it.cacheRoot != 0 && std::find(rebuilding.begin(), rebuilding.end(), it.cacheRoot) != rebuilding.end())
            return true;
        const auto s = seen_.find(it.nodeId * 3 + static_cast<uint64_t>(it.kind));
        return s != seen_.end() && s->second.approx && s->second.frame == stats_.frames;
    };
    const DirtyRegion::Result region = dirty_.Update(list, toPixels, ow, oh, redraw);
    if (region.full) {
        Draw(list, nullptr);
        Present(nullptr);
    } else if (!region.rects.empty()) {
        ++stats_.partialFrames;
        Draw(list, &region.rects);
        Present(&region.rects);
    } else {
        ++stats_.skippedFrames;  // nothing changed: the screen already shows this frame
    }
}

Backdrop::TextWidth SdlRenderer::TextWidths() {
    return [this](const std::string& text, int px, bool bold) { return textures_.TextWidth(text, px, bold); };
}

void SdlRenderer::Present(const std::vector<DirtyRegion::Rect>* parts) {
    if (!options_.present) return;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (!parts || !window) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws straight into the window's surface: copy only the changed parts to the screen.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    for (const auto& p : *parts) rects.push_back({p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0});
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

void SdlRenderer::Draw(const DisplayList& list, const std::vector<DirtyRegion::Rect>* clips) {
    ++stats_.frames;
    if (!clips) {
        DrawPart(list, nullptr);
    } else {
        for (const DirtyRegion::Rect& r : *clips) DrawPart(list, &r);
    }
    DropStaleRuns();
}

void SdlRenderer::DrawPart(const DisplayList& list, const DirtyRegion::Rect* clip) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    letterbox_ = Letterbox::Fit(list.canvasSize, static_cast<float>(ow), static_cast<float>(oh));
    if (ow != outputW_ || oh != outputH_) {
        outputW_ = ow, outputH_ = oh;
        const size_t screen = static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4;
        textures_.SetBudget(options_.textureBudget ? options_.textureBudget
                                                   : std::clamp<size_t>(screen * 3 / 4, 3u << 20, 64u << 20));
    }

    const DirtyRegion::Rect areaRect = PixelArea(letterbox_);
    const SDL_Rect area{areaRect.x0, areaRect.y0, areaRect.x1 - areaRect.x0, areaRect.y1 - areaRect.y0};
    const Affine toPixels = letterbox_.CanvasToPixels();
    Backdrop backdrop(list, toPixels, ow, areaRect, TextWidths());
    // Each full-screen pass costs a fair share of a frame: paint the bars and the background only where
    // nothing opaque covers them anyway.
    SDL_Rect inside = area;  // what is drawn this frame
    if (clip) {
        const SDL_Rect c{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
        if (!SDL_IntersectRect(&area, &c, &inside)) inside = {0, 0, 0, 0};
    }
    SDL_Surface* target = Surface();
    if (!clip && (area.x > 0 || area.y > 0 || area.w < ow || area.h < oh)) Fill(target, {{0, 0, ow, oh}}, 0);
    // The backdrop (the clear colour, or the first item when it is an opaque rectangle over everything) is
    // painted only where no opaque copy of a static run will cover it anyway.
    Fill(target, BackdropParts(list, toPixels, backdrop, inside, target != nullptr), backdrop.Colour());
    SDL_RenderSetClipRect(renderer_, &inside);
    const DirtyRegion::Rect part{inside.x, inside.y, inside.x + inside.w, inside.y + inside.h};
    backdrop_ = &backdrop;
    for (size_t i = backdrop.FirstCovers() ? 1 : 0; i < list.items.size();) {
        if (list.items[i].cacheRoot != 0 && targetsSupported_) {
            i = runs_.Draw(*this, list, i, toPixels, backdrop, stats_.frames, clip ? &part : nullptr);
            continue;
        }
        drawIndex_ = i;
        if (!clip || part.Intersects(DirtyRegion::Bounds(list.items[i], toPixels, ow)))
            DrawOne(list.items[i], toPixels, 1);
        ++i;
    }
    backdrop_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Surface* SdlRenderer::Surface() const {
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* s = options_.surface;
    if (!s)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(window);
    return s && s->format->BytesPerPixel == 4 ? s : nullptr;
}

void SdlRenderer::Fill(SDL_Surface* s, const std::vector<SDL_Rect>& rects, uint32_t rgb) {
    if (rects.empty()) return;
    const auto r = static_cast<Uint8>(rgb >> 16), g = static_cast<Uint8>(rgb >> 8), b = static_cast<Uint8>(rgb);
    if (!s || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    // SDL's own fill writes past the cache: on some machines that costs more than the rest of the frame, and
    // everything blended over the backdrop then reads it back from memory. Plain stores keep it in the cache.
    SDL_RenderFlush(renderer_);  // what is queued lies under the backdrop
    const Uint32 px = SDL_MapRGBA(s->format, r, g, b, 255);
    const SDL_Rect bounds{0, 0, s->w, s->h};
    for (const SDL_Rect& want : rects) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&want, &bounds, &in)) continue;
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(in.y) * s->pitch + in.x * 4;
        for (int y = 0; y < in.h; ++y, row += s->pitch) std::fill_n(reinterpret_cast<Uint32*>(row), in.w, px);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

std::vector<SDL_Rect> SdlRenderer::BackdropParts(const DisplayList& list, const Affine& toPixels,
                                                 const Backdrop& backdrop, const SDL_Rect& inside,
                                                 bool direct) const {
    std::vector<SDL_Rect> parts;
    if (inside.w <= 0 || inside.h <= 0) return parts;
    parts.push_back(inside);
    for (size_t i = 0; i < list.items.size() && targetsSupported_;) {
        const uint64_t root = list.items[i].cacheRoot;
        if (root == 0) {
            ++i;
            continue;
        }
        // A hole pays where it saves more than the rows it splits the fill into cost (SDL's fill, the fallback,
        // pays more a row than the renderer's own).
        const auto cover = runs_.Cover(list, i, toPixels, backdrop);
        if (cover && cover->w * cover->h >= (direct ? MinDirectHole : inside.w * inside.h / 16)) {
            const SDL_Rect hole{cover->x, cover->y, cover->w, cover->h};
            std::vector<SDL_Rect> left;
            for (const SDL_Rect& p : parts) Subtract(p, hole, left);
            parts.swap(left);
        }
        while (i < list.items.size() && list.items[i].cacheRoot == root) ++i;
    }
    return parts;
}

bool SdlRenderer::SaveScreenshot(const DisplayList& list, const std::filesystem::path& file) {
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
    if (color.a <= 0.5f / 255.f) return;
    switch (item.kind) {
        case DrawItem::Kind::Image:
            DrawImage(item, worldToPixels * item.world, color);
            break;
        case DrawItem::Kind::Text:
            DrawText(item, worldToPixels * item.world, color);
            break;
        case DrawItem::Kind::Line:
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
    const Vec3 c = m.Apply({x + w / 2, y + h / 2, 0});
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    if (Upright(m)) {
        const SDL_FRect dst{std::round(c.x - pw / 2), std::round(c.y - ph / 2), pw, ph};
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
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
        if (backdrop_ && !drawingRun_)
            backdrop_->AddLayer(drawIndex_,
                                {static_cast<int>(std::ceil(r.x)) + 1, static_cast<int>(std::ceil(r.y)) + 1,
                                 static_cast<int>(std::floor(r.x + r.w)) - 1, static_cast<int>(std::floor(r.y + r.h)) - 1},
                                Argb(Color{color.r, color.g, color.b, 1}));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // While it grows or shrinks, an item is drawn scaled from a few coarser sizes instead of being rasterised
    // anew every frame; once it holds still it gets a mask of its exact size.
    const Motion motion = Track(item, pw, ph, color);
    const float bw = motion.resizing ? Bucket(pw) : pw, bh = motion.resizing ? Bucket(ph) : ph;
    ShapeRaster::Params p;
    p.shape = item.sprite ? Shape::Rect : item.shape;
    p.width = std::max(1, static_cast<int>(std::lround(bw)));
    p.height = std::max(1, static_cast<int>(std::lround(bh)));
    // Quantised so that a shape that only moves keeps hitting the same cached mask.
    p.radius = p.shape == Shape::Star ? std::round(item.radius * 1000.f) / 1000.f
                                      : std::round(item.radius * std::min(sx * bw / pw, sy * bh / ph) * 4.f) / 4.f;
    if (p.shape == Shape::Rect || p.shape == Shape::Circle) p.radius = 0;
    p.points = p.shape == Shape::Star || p.shape == Shape::Triangle ? item.points : 0;
    // A fading item keeps one opaque texture and is drawn with alpha modulation: slower to blit, but it does
    // not make a new texture every frame of the fade.
    const Color tint = motion.fading ? Color{1, 1, 1, color.a} : NoTint;
    if (motion.fading) color.a = 1;
    if (const auto* e = OverBackdrop(item, m, p, motion, color)) {
        DrawTexture(e->texture, e->width, e->height, m, item.x, item.y, item.w, item.h, NoTint);
        return;
    }
    if (DrawBands(item, m, p, motion, color, tint)) return;
    if (const auto* e = textures_.Shape(p, Argb(color)))
        DrawTexture(e->texture, e->width, e->height, m, item.x, item.y, item.w, item.h, tint);
}

bool SdlRenderer::DrawBands(const DrawItem& item, const Affine& m, const ShapeRaster::Params& p, Motion motion,
                            Color color, Color tint) {
    // A plain rectangle is one colour to its edges (every pixel fully covered), so a band of it copied again and
    // again shows the same pixels as one texture of its whole size: a dimmed screen does not cost a screenful.
    constexpr int BandPixels = 64 * 1024;
    if (p.shape != Shape::Rect || motion.resizing || !Upright(m) || p.width * p.height <= 2 * BandPixels) return false;
    const float pw = static_cast<float>(p.width), ph = static_cast<float>(p.height);
    if (std::fabs(item.w * ScaleX(m) - pw) >= 1.5f || std::fabs(item.h * ScaleY(m) - ph) >= 1.5f) return false;
    ShapeRaster::Params band = p;
    band.height = std::clamp(BandPixels / p.width, 1, p.height);
    const CachedTexture* e = textures_.Shape(band, Argb(color));
    if (!e) return false;
    // Placed as DrawTexture places a copy at its own size.
    const Vec3 c = m.Apply({item.x + item.w / 2, item.y + item.h / 2, 0});
    const float left = std::round(c.x - pw / 2), top = std::round(c.y - ph / 2);
    SDL_SetTextureColorMod(e->texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(e->texture, ToByte(tint.a));
    for (int y = 0; y < p.height; y += e->height) {
        const int h = std::min(e->height, p.height - y);
        const SDL_Rect src{0, 0, e->width, h};
        const SDL_FRect dst{left, top + static_cast<float>(y), pw, static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, e->texture, &src, &dst);
    }
    return true;
}

const CachedTexture* SdlRenderer::OverBackdrop(const DrawItem& item, const Affine& m, const ShapeRaster::Params& p,
                                               Motion motion, Color color) {
    // Worth a texture of its own only when large, and only while it holds still at its own size.
    constexpr int MinPixels = 32 * 32;
    if (!backdrop_ || drawingRun_ || !targetsSupported_ || motion.fading || motion.resizing || !Upright(m) ||
        p.width * p.height < MinPixels)
        return nullptr;
    if (std::fabs(item.w * ScaleX(m) - static_cast<float>(p.width)) >= 1.5f ||
        std::fabs(item.h * ScaleY(m) - static_cast<float>(p.height)) >= 1.5f)
        return nullptr;  // clamped to the largest texture: drawn scaled
    // Where DrawTexture puts a copy at its own size.
    const Vec3 c = m.Apply({item.x + item.w / 2, item.y + item.h / 2, 0});
    const int left = static_cast<int>(std::round(c.x - static_cast<float>(p.width) / 2));
    const int top = static_cast<int>(std::round(c.y - static_cast<float>(p.height) / 2));
    const auto under = backdrop_->Under(drawIndex_, {left - 1, top - 1, left + p.width + 1, top + p.height + 1});
    const CachedTexture* e = under ? textures_.ShapeOver(p, Argb(color), *under) : nullptr;
    // A rectangle, rounded or not, is one colour inside its edge: what lies on it can be blended onto that too.
    constexpr int Edge = 2;  // the anti-aliased rim, left out
    if (e && e->middle && (p.shape == Shape::Rect || p.shape == Shape::RoundRect))
        backdrop_->AddLayer(drawIndex_, {left + Edge, top + Edge, left + p.width - Edge, top + p.height - Edge},
                            e->middle, p.radius - Edge);
    return e;
}

float SdlRenderer::Bucket(float size) {
    if (size <= 8) return std::ceil(size);
    return std::ceil(std::exp2(std::ceil(std::log2(size) * 8) / 8));  // eight steps an octave, about 9 % apart
}

SdlRenderer::Motion SdlRenderer::Track(const DrawItem& item, float pw, float ph, Color color) {
    if (drawingRun_ || item.nodeId == 0) return {};  // a cached run is drawn once, exactly
    Seen& s = seen_[item.nodeId * 3 + static_cast<uint64_t>(item.kind)];
    if (s.frame == stats_.frames) return s.motion;  // drawn again this frame, in another changed part
    const uint8_t alpha = ToByte(color.a);
    Motion m;
    if (s.frame != 0 && s.frame + 1 == stats_.frames) {  // seen last frame: compare
        m.resizing = std::fabs(s.w - pw) > 0.5f || std::fabs(s.h - ph) > 0.5f;
        m.fading = s.alpha != alpha;
    }
    s = {pw, ph, alpha, m.resizing || m.fading, stats_.frames, m};
    return m;
}

bool SdlRenderer::PlaceText(const DrawItem& item, const Affine& m, Color color, TextPlacement& out) {
    const float sx = ScaleX(m), sy = ScaleY(m);
    if (item.text.empty() || sx < 1e-6f || sy < 1e-6f) return false;
    const float exact = std::min(512.f, item.fontSize * sy);
    if (exact < 1.5f) return false;
    out.motion = Track(item, exact, exact, color);
    const int px = static_cast<int>(std::lround(out.motion.resizing ? Bucket(exact) : exact));
    const float k = exact / static_cast<float>(px);  // texture pixels to output pixels
    const float rectW = item.w * sx / k;
    int wrap = -1;
    if (item.text.find('\n') != std::string::npos) {
        wrap = rectW >= 1 ? static_cast<int>(std::lround(rectW)) : 0;
    } else if (rectW >= 1 && item.h * sy / k >= 1.8f * static_cast<float>(px) &&
               static_cast<float>(textures_.TextWidth(item.text, px, item.bold)) > rectW + 1) {
        wrap = static_cast<int>(std::lround(rectW));  // a paragraph in a tall box breaks into lines
    }
    if (out.motion.fading) color.a = 1;
    out.entry = textures_.Text(item.text, px, item.bold, wrap, item.align, Argb(color));
    if (!out.entry) return false;
    out.w = static_cast<float>(out.entry->width) * k / sx;
    out.h = static_cast<float>(out.entry->height) * k / sy;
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
    DrawTexture(t.entry->texture, t.entry->width, t.entry->height, m, t.x, t.y, t.w, t.h,
                t.motion.fading ? Color{1, 1, 1, color.a} : NoTint);
}

void SdlRenderer::DrawLine(const DrawItem& item, const Affine& worldToPixels, Color color) {
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    const size_t segments = item.linePoints.size() > 1 ? item.linePoints.size() - 1 : 0;
    verts.reserve(segments * 4);
    indices.reserve(segments * 6);
    draw::LineQuads(item, worldToPixels, [&](Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
        const int base = static_cast<int>(verts.size());
        for (Vec2 p : {a1, a2, b1, b2}) verts.push_back({{p.x, p.y}, c, {0, 0}});
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
    });
    if (verts.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::DropStaleRuns() {
    if (stats_.frames % 120 == 0)
        for (auto it = seen_.begin(); it != seen_.end();)
            it = it->second.frame + 2 < stats_.frames ? seen_.erase(it) : ++it;
    runs_.DropStale(stats_.frames);
}

}  // namespace engine
