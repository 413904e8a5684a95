#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/platform/Render.hpp"
#include "engine/platform/sdl/DirtyRegion.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Backdrop;
class SdlRenderer;

// Runs of display items that share a static cache root (a background that never changes): each is drawn once into a texture in the
// root's local space and copied every frame, while the root only moves, scales a little or fades. A run with
// nothing but the plain backdrop under it is drawn onto that colour, so the copy is opaque (no blending).
class StaticRuns {
public:
    explicit StaticRuns(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StaticRuns();
    StaticRuns(const StaticRuns&) = delete;
    StaticRuns& operator=(const StaticRuns&) = delete;

    // Draws the run that starts at `begin` through the renderer, or only what of it lies in `clip`; returns the
    // index after it.
    size_t Draw(SdlRenderer& renderer, const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                const Backdrop& backdrop, uint64_t frame, const DirtyRegion::Rect* clip = nullptr);
    // Whether drawing the run at `begin` now would draw it anew into its texture; returns the index after it.
    size_t WouldRebuild(const DisplayList& list, size_t begin, const Affine& canvasToPixels, const Backdrop& backdrop,
                        bool& rebuild) const;
    // A new list is about to be drawn: what was worked out about the last one no longer holds.
    void NewList() { plans_.clear(); }
    // Frees the textures of runs that have not been drawn for a while (their view was closed).
    void DropStale(uint64_t frame);
    uint64_t Redraws() const { return redraws_; }

    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    struct TileBlock {
        PixelRect rect;
        bool opaque = false;  // every pixel fully opaque: copied without blending
    };
    // Splits an ARGB image into rectangles of whole tiles: opaque ones, which a plain copy draws far faster
    // than a blended one, and the rest. Tiles with nothing to show are left out.
    static std::vector<TileBlock> Blocks(const std::vector<uint32_t>& pixels, int width, int height, int tile = 32);
    // Turns colours that blending onto transparency left multiplied by their alpha (what a target texture
    // holds after drawing translucent shapes) into plain ones, so that one blended copy shows what the shapes
    // blended one by one would; whether any pixel changed.
    static bool Unpremultiply(std::vector<uint32_t>& pixels);
    // Where the run at `begin` will be copied as an opaque rectangle this frame, hiding what is drawn before it.
    std::optional<PixelRect> Cover(const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                                   const Backdrop& backdrop) const;

private:
    struct Run {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t signature = 0;
        float scale = 0;                       // texture pixels per unit of the root's local space
        float lastScale = 0;                   // the scale seen on the previous frame
        float lastX = 0, lastY = 0;            // where the root lay in pixels on the previous frame
        // The root's fade the texture holds: its alpha while it holds still (each part blended with its own
        // alpha, as drawn one by one), 1 while it fades (the texture copied at the root's alpha).
        float baked = 1;
        float lastAlpha = -1;                  // the root's alpha on the previous frame
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // covered box in the root's local space
        std::vector<TileBlock> blocks;
        uint64_t lastFrame = 0;
        uint32_t backdrop = 0;  // the opaque colour the run was drawn onto; 0: drawn onto transparency
    };
    struct Plan {
        uint64_t root = 0;
        size_t end = 0;
        float alpha = 0, scale = 0;  // alpha: the fade the root inherits
        const Affine* rootWorld = nullptr;
        Affine rootToPixels, rootInverse;
        bool visible = false;
        uint64_t signature = 0;
        uint32_t backdrop = 0;  // what the run's texture should be drawn onto where it lies now
    };
    // Worked out once per list and run (several parts of a frame ask), until NewList.
    const Plan& PlanFor(const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                        const Backdrop& backdrop) const;
    Plan MakePlan(const DisplayList& list, size_t begin, const Affine& canvasToPixels, const Backdrop& backdrop) const;
    // The backdrop colour under the run's texture placed by rootToPixels, or 0.
    static uint32_t BackdropUnder(const Run& run, const Plan& plan, size_t begin, const Backdrop& backdrop);
    static bool Stale(const Run* run, const Plan& plan);
    // Stale for what it shows or where, not for its fade.
    static bool Changed(const Run* run, const Plan& plan);
    static bool OffGrid(const Run& run, const Plan& plan);
    // Where the run's texture lands when copied at its own size, upright; none otherwise.
    static std::optional<PixelRect> OwnSizePlace(const Run& run, const Affine& rootToPixels);
    void Rebuild(SdlRenderer& r, Run& run, const DisplayList& list, size_t begin, const Plan& plan,
                 const Backdrop& backdrop);
    void Copy(SdlRenderer& r, const Run& run, const Affine& rootToPixels, float alpha);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Run> runs_;
    struct Memo {
        size_t begin = 0;
        Affine canvasToPixels;
        Plan plan;
    };
    mutable std::unordered_map<uint64_t, Memo> plans_;
    uint64_t redraws_ = 0;
};

}  // namespace engine
