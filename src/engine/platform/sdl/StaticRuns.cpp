#include "engine/platform/sdl/StaticRuns.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>

#include "engine/platform/sdl/Backdrop.hpp"
#include "engine/platform/sdl/DrawHelpers.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"

namespace engine {
using namespace sdldraw;

namespace {

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(Vec3 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

bool Same(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

StaticRuns::~StaticRuns() {
    for (auto& [id, run] : runs_)
        if (run.texture) SDL_DestroyTexture(run.texture);
}

StaticRuns::Plan StaticRuns::MakePlan(const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                                      const Backdrop& backdrop) const {
    Plan p;
    const uint64_t rootId = list.items[begin].cacheRoot;
    p.root = rootId;
    p.end = begin;
    while (p.end < list.items.size() && list.items[p.end].cacheRoot == rootId) ++p.end;
    // The run is drawn without the fade it inherits, so fading the whole subtree does not redraw it; its own
    // translucent parts stay in the texture, blended there as they overlap.
    for (const CacheRoot& c : list.cacheRoots)
        if (c.id == rootId) {
            p.rootWorld = &c.world;
            p.alpha = std::clamp(c.alpha, 0.f, 1.f);
        }
    if (!p.rootWorld) return p;  // no transform to cache against: the items are drawn as they are
    p.rootToPixels = canvasToPixels * *p.rootWorld;
    p.scale = std::sqrt(std::fabs(Det(p.rootToPixels)));
    p.visible = p.scale >= 1e-4f && p.alpha > 0;  // not scaled to nothing nor fully transparent
    if (!p.visible) return p;
    p.rootInverse = p.rootWorld->Inverse();

    Signature sig;
    for (size_t i = begin; i < p.end; ++i) {
        const DrawItem& it = list.items[i];
        sig.Add(static_cast<uint64_t>(it.kind));
        const Affine r = p.rootInverse * it.world;
        for (float v : {r.a, r.b, r.c, r.d}) sig.Add(v, 1e-4f);
        for (float v : {r.tx, r.ty, it.x, it.y, it.w, it.h}) sig.Add(v, 1e-2f);
        for (float v : {it.color.r, it.color.g, it.color.b, it.color.a / p.alpha}) sig.Add(v, 1.f / 512.f);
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
            sig.Add(it.lineEndWidth, 1e-3f);
            for (const Vec3& q : it.linePoints) {
                const Vec3 local = p.rootInverse.Apply(q);
                sig.Add(local.x, 1e-2f);
                sig.Add(local.y, 1e-2f);
            }
        }
    }
    p.signature = sig.Value();
    if (const auto it = runs_.find(rootId); it != runs_.end() && it->second.texture)
        p.backdrop = BackdropUnder(it->second, p, begin, backdrop);
    return p;
}

const StaticRuns::Plan& StaticRuns::PlanFor(const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                                            const Backdrop& backdrop) const {
    const uint64_t root = list.items[begin].cacheRoot;
    const auto it = plans_.find(root);
    if (it != plans_.end() && it->second.begin == begin && Same(it->second.canvasToPixels, canvasToPixels))
        return it->second.plan;
    Memo& m = plans_[root];
    m = {begin, canvasToPixels, MakePlan(list, begin, canvasToPixels, backdrop)};
    return m.plan;
}

uint32_t StaticRuns::BackdropUnder(const Run& run, const Plan& p, size_t begin, const Backdrop& backdrop) {
    if (!Upright(p.rootToPixels)) return 0;  // a turned copy would show its texture's corners
    const Vec3 a = p.rootToPixels.Apply({run.x0, run.y1, 0}), b = p.rootToPixels.Apply({run.x1, run.y0, 0});
    // Where a copy at its own size lands exactly; otherwise a pixel of slack for the rounding of where it lands.
    DirtyRegion::Rect r{static_cast<int>(std::floor(a.x)) - 1, static_cast<int>(std::floor(a.y)) - 1,
                        static_cast<int>(std::ceil(b.x)) + 1, static_cast<int>(std::ceil(b.y)) + 1};
    if (const auto place = OwnSizePlace(run, p.rootToPixels))
        r = {place->x, place->y, place->x + place->w, place->y + place->h};
    // Layers are left out: they are only known where this frame draws, and a run must decide the same everywhere.
    return backdrop.Under(begin, r, false).value_or(0);
}

// Redrawn when its look changed, when it grew a lot (a copy scaled up would blur), or once it holds still at
// a size other than the one it was drawn at.
bool StaticRuns::Changed(const Run* run, const Plan& p) {
    if (!run || !run->texture) return true;
    const bool settled = std::fabs(p.scale - run->lastScale) <= 1e-4f * p.scale;
    return run->signature != p.signature || run->backdrop != p.backdrop || p.scale > run->scale * 1.25f ||
           (settled && std::fabs(p.scale / run->scale - 1) > 0.02f) || (settled && OffGrid(*run, p));
}

// Moved by a fraction of a pixel since it was drawn and now holding still there: its copy would land up to half
// a pixel away from where its parts would.
bool StaticRuns::OffGrid(const Run& run, const Plan& p) {
    if (p.rootToPixels.tx != run.lastX || p.rootToPixels.ty != run.lastY || !OwnSizePlace(run, p.rootToPixels))
        return false;
    const Vec3 corner = p.rootToPixels.Apply({run.x0, run.y1, 0});
    constexpr float Slack = 0.02f;
    return std::fabs(corner.x - std::round(corner.x)) > Slack || std::fabs(corner.y - std::round(corner.y)) > Slack;
}

// Also when the fade its texture should hold moved on: while the root fades, a texture that holds at least as
// much as the root shows is copied fainter; once it holds still, the parts are blended with their own alphas
// again (a group faded as a whole looks different).
bool StaticRuns::Stale(const Run* run, const Plan& p) {
    return Changed(run, p) || HeldFade(false, run->lastAlpha, p.alpha, run->baked) != run->baked;
}

size_t StaticRuns::WouldRebuild(const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                                const Backdrop& backdrop, bool& rebuild) const {
    const Plan& p = PlanFor(list, begin, canvasToPixels, backdrop);
    const auto it = runs_.find(p.root);
    rebuild = p.rootWorld && p.visible && Stale(it == runs_.end() ? nullptr : &it->second, p);
    return p.end;
}

size_t StaticRuns::Draw(SdlRenderer& r, const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                        const Backdrop& backdrop, uint64_t frame, const DirtyRegion::Rect* clip) {
    const Plan p = PlanFor(list, begin, canvasToPixels, backdrop);
    if (!p.rootWorld) {
        for (size_t i = begin; i < p.end; ++i) r.DrawOne(list.items[i], canvasToPixels, 1);
        return p.end;
    }
    if (!p.visible) return p.end;
    Run& run = runs_[p.root];
    run.lastFrame = frame;
    const bool stale = Stale(&run, p);
    // Drawn anew anyway: at the alpha it has now, which it most likely keeps.
    const float baked = HeldFade(Changed(&run, p), run.lastAlpha, p.alpha, run.baked);
    run.lastScale = p.scale;
    run.lastX = p.rootToPixels.tx, run.lastY = p.rootToPixels.ty;
    run.lastAlpha = p.alpha;
    if (stale) {
        run.signature = p.signature;
        run.baked = baked;
        Rebuild(r, run, list, begin, p, backdrop);
        plans_.erase(p.root);  // its backdrop was worked out for the old texture
    }
    if (!run.texture) return p.end;
    // A window redraws a few small parts a frame: a copy that misses them costs its set-up all the same.
    if (clip) {
        const Vec3 a = p.rootToPixels.Apply({run.x0, run.y1, 0}), b = p.rootToPixels.Apply({run.x1, run.y0, 0});
        const DirtyRegion::Rect on{
            static_cast<int>(std::floor(std::min(a.x, b.x))) - 1, static_cast<int>(std::floor(std::min(a.y, b.y))) - 1,
            static_cast<int>(std::ceil(std::max(a.x, b.x))) + 1, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 1};
        if (Upright(p.rootToPixels) && !on.Intersects(*clip)) return p.end;
    }
    Copy(r, run, p.rootToPixels, std::min(1.f, p.alpha / run.baked));
    return p.end;
}

void StaticRuns::Rebuild(SdlRenderer& r, Run& run, const DisplayList& list, size_t begin, const Plan& plan,
                         const Backdrop& backdrop) {
    const size_t end = plan.end;
    const Affine& rootInverse = plan.rootInverse;
    // Each part's alpha with the fade the texture holds in place of the root's.
    const float scale = plan.scale, alpha = plan.alpha / run.baked;
    ++redraws_;
    struct Scratch {
        SdlTextures& textures;
        explicit Scratch(SdlTextures& t) : textures(t) { textures.SetScratch(true); }
        ~Scratch() { textures.SetScratch(false); }
    } scratch(r.Textures());
    r.drawingRun_ = true;
    const Affine scaleOnly{scale, 0, 0, -scale, 0, 0, 0};
    Box box;
    for (size_t i = begin; i < end; ++i) {
        const DrawItem& it = list.items[i];
        const Affine rel = rootInverse * it.world;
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
        SdlRenderer::TextPlacement t;
        if (it.kind == DrawItem::Kind::Text && r.PlaceText(it, scaleOnly * rel, DrawColor(it, 1 / alpha), t)) {
            x = std::min(x, t.x), y = std::min(y, t.y);  // text may overflow its box
            w = std::max(it.x + it.w, t.x + t.w) - x, h = std::max(it.y + it.h, t.y + t.h) - y;
        }
        for (Vec3 corner : {Vec3{x, y}, Vec3{x + w, y}, Vec3{x, y + h}, Vec3{x + w, y + h}}) box.Add(rel.Apply(corner));
    }
    r.drawingRun_ = false;
    if (box.Empty()) {
        if (run.texture) SDL_DestroyTexture(run.texture);
        run.texture = nullptr;
        return;
    }
    const float margin = 1 / scale;  // for the rounding of where parts land; a margin shows as backdrop if flattened
    box.x0 -= margin, box.y0 -= margin, box.x1 += margin, box.y1 += margin;
    float k = scale;
    const float side = std::max(box.x1 - box.x0, box.y1 - box.y0) * k;
    if (side > SdlTextures::MaxTextureSide) {
        k *= SdlTextures::MaxTextureSide / side;
    } else if (Upright(plan.rootToPixels)) {
        // On the pixel grid where it lies now, so that its parts land on the pixels they would drawn one by one.
        const Vec3 corner = plan.rootToPixels.Apply({box.x0, box.y1, 0});
        box.x0 -= (corner.x - std::floor(corner.x)) / k;
        box.y1 += (corner.y - std::floor(corner.y)) / k;
    }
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
    run.x1 = box.x0 + static_cast<float>(tw) / k, run.y0 = box.y1 - static_cast<float>(th) / k;
    run.backdrop = BackdropUnder(run, plan, begin, backdrop);

    SDL_SetRenderTarget(renderer_, run.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Onto the backdrop's colour when only it lies under the run: its parts blend there as they would on screen,
    // and the copy is one opaque block.
    const uint32_t bg = run.backdrop;
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg >> 16), static_cast<Uint8>(bg >> 8), static_cast<Uint8>(bg),
                           static_cast<Uint8>(bg >> 24));
    SDL_RenderClear(renderer_);
    const Affine localToTexture{k, 0, 0, -k, -run.x0 * k, run.y1 * k, 0};
    const Affine worldToTexture = localToTexture * rootInverse;
    r.drawingRun_ = true;
    for (size_t i = begin; i < end; ++i) r.DrawOne(list.items[i], worldToTexture, 1 / alpha);
    r.drawingRun_ = false;
    run.blocks.clear();
    if (run.backdrop != 0) {
        run.blocks.push_back({{0, 0, tw, th}, true});
        SDL_SetRenderTarget(renderer_, nullptr);
        return;
    }
    // Read back once, to find the part that can be copied without blending.
    std::vector<uint32_t> pixels(static_cast<size_t>(tw) * static_cast<size_t>(th));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), tw * 4) == 0) {
        run.blocks = Blocks(pixels, tw, th);
        // Blending onto transparency leaves colours multiplied by their alpha; a copy blends them once more.
        if (Unpremultiply(pixels)) SDL_UpdateTexture(run.texture, nullptr, pixels.data(), tw * 4);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
}

std::optional<StaticRuns::PixelRect> StaticRuns::OwnSizePlace(const Run& run, const Affine& m) {
    const float pw = (run.x1 - run.x0) * ScaleX(m), ph = (run.y1 - run.y0) * ScaleY(m);
    if (!Upright(m) || std::fabs(pw - static_cast<float>(run.width)) >= 1.5f ||
        std::fabs(ph - static_cast<float>(run.height)) >= 1.5f)
        return std::nullopt;
    const Vec3 c = m.Apply({(run.x0 + run.x1) / 2, (run.y0 + run.y1) / 2, 0});
    return PixelRect{static_cast<int>(std::lround(c.x - static_cast<float>(run.width) / 2)),
                     static_cast<int>(std::lround(c.y - static_cast<float>(run.height) / 2)), run.width, run.height};
}

std::optional<StaticRuns::PixelRect> StaticRuns::Cover(const DisplayList& list, size_t begin,
                                                       const Affine& canvasToPixels, const Backdrop& backdrop) const {
    const auto it = runs_.find(list.items[begin].cacheRoot);
    if (it == runs_.end() || !it->second.texture || it->second.backdrop == 0) return std::nullopt;
    const Plan& p = PlanFor(list, begin, canvasToPixels, backdrop);
    if (!p.rootWorld || !p.visible || p.alpha < it->second.baked || Stale(&it->second, p)) return std::nullopt;
    return OwnSizePlace(it->second, p.rootToPixels);
}

// At its own size and fully shown, the opaque parts are plain copies and only the rest is blended.
void StaticRuns::Copy(SdlRenderer& r, const Run& run, const Affine& m, float alpha) {
    const std::optional<PixelRect> place = OwnSizePlace(run, m);
    if (alpha < 1 || !place || run.blocks.empty()) {
        r.DrawTexture(run.texture, run.width, run.height, m, run.x0, run.y0, run.x1 - run.x0, run.y1 - run.y0,
                      {1, 1, 1, alpha});
        return;
    }
    const int left = place->x, top = place->y;
    SDL_SetTextureColorMod(run.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(run.texture, 255);
    for (bool opaque : {true, false}) {
        SDL_SetTextureBlendMode(run.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        for (const TileBlock& p : run.blocks) {
            if (p.opaque != opaque) continue;
            const SDL_Rect src{p.rect.x, p.rect.y, p.rect.w, p.rect.h};
            const SDL_Rect dst{left + p.rect.x, top + p.rect.y, p.rect.w, p.rect.h};
            SDL_RenderCopy(renderer_, run.texture, &src, &dst);
        }
    }
    SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
}

std::vector<StaticRuns::TileBlock> StaticRuns::Blocks(const std::vector<uint32_t>& px, int width, int height,
                                                      int tile) {
    std::vector<TileBlock> out;
    if (width <= 0 || height <= 0 || tile <= 0 || px.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return out;
    enum Kind { Empty, Opaque, Mixed };
    auto kindOf = [&](int x0, int y0, int x1, int y1) {
        bool any = false, all = true;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t a =
                    px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] >> 24;
                any = any || a != 0;
                all = all && a == 255;
            }
        return all ? Opaque : any ? Mixed : Empty;
    };
    // Tiles of one kind side by side make one run; a run exactly below an open one of the same kind extends it.
    std::vector<size_t> open;  // blocks that end at the current tile row's top
    for (int y0 = 0; y0 < height; y0 += tile) {
        const int y1 = std::min(y0 + tile, height);
        std::vector<size_t> next;
        for (int x0 = 0; x0 < width;) {
            const Kind k = kindOf(x0, y0, std::min(x0 + tile, width), y1);
            int x1 = std::min(x0 + tile, width);
            while (x1 < width && kindOf(x1, y0, std::min(x1 + tile, width), y1) == k) x1 = std::min(x1 + tile, width);
            if (k != Empty) {
                size_t block = out.size();
                for (size_t i : open)
                    if (out[i].rect.x == x0 && out[i].rect.w == x1 - x0 && out[i].opaque == (k == Opaque)) block = i;
                if (block < out.size())
                    out[block].rect.h = y1 - out[block].rect.y;
                else
                    out.push_back({{x0, y0, x1 - x0, y1 - y0}, k == Opaque});
                next.push_back(block);
            }
            x0 = x1;
        }
        open.swap(next);
    }
    return out;
}

bool StaticRuns::Unpremultiply(std::vector<uint32_t>& px) {
    bool changed = false;
    for (uint32_t& p : px) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        uint32_t out = a << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t c = (p >> shift) & 0xFF;
            out |= std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
        }
        changed = changed || out != p;
        p = out;
    }
    return changed;
}

void StaticRuns::DropStale(uint64_t frame) {
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (it->second.lastFrame + 120 < frame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
