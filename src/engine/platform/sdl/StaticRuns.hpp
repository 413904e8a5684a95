#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/platform/Render.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer;

// Runs of display items that share a static cache root (the board): each is drawn once into a texture in the
// root's local space and copied every frame, while the root only moves, scales a little or fades.
class StaticRuns {
public:
    explicit StaticRuns(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StaticRuns();
    StaticRuns(const StaticRuns&) = delete;
    StaticRuns& operator=(const StaticRuns&) = delete;

    // Draws the run that starts at `begin` through the renderer; returns the index after it.
    size_t Draw(SdlRenderer& renderer, const DisplayList& list, size_t begin, const Affine& canvasToPixels,
                uint64_t frame);
    // Whether drawing the run at `begin` now would draw it anew into its texture; returns the index after it.
    size_t WouldRebuild(const DisplayList& list, size_t begin, const Affine& canvasToPixels, bool& rebuild) const;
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

private:
    struct Run {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t signature = 0;
        float scale = 0;                       // texture pixels per unit of the root's local space
        float lastScale = 0;                   // the scale seen on the previous frame
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // covered box in the root's local space
        std::vector<TileBlock> blocks;
        uint64_t lastFrame = 0;
    };
    struct Plan {
        uint64_t root = 0;
        size_t end = 0;
        float alpha = 0, scale = 0;
        const Affine* rootWorld = nullptr;
        Affine rootToPixels, rootInverse;
        bool visible = false;
        uint64_t signature = 0;
    };
    Plan MakePlan(const DisplayList& list, size_t begin, const Affine& canvasToPixels) const;
    static bool Stale(const Run* run, const Plan& plan);
    void Rebuild(SdlRenderer& r, Run& run, const DisplayList& list, size_t begin, size_t end, const Affine& rootInverse,
                 float scale, float alpha);
    void Copy(SdlRenderer& r, const Run& run, const Affine& rootToPixels, float alpha);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Run> runs_;
    uint64_t redraws_ = 0;
};

}  // namespace engine
