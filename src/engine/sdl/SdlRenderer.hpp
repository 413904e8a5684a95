#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/Render.hpp"
#include "engine/sdl/FontFinder.hpp"
#include "engine/sdl/Letterbox.hpp"
#include "engine/sdl/SdlTextures.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct SdlRendererOptions {
    FontFinder::Fonts fonts;           // no fonts: texts are skipped
    size_t textureBudget = 48u << 20;  // bytes of cached shape and text textures
    bool present = true;               // Render() presents the frame (off for off-screen drawing)
};

// Draws the engine's display list with an SDL renderer: the 1920 by 1080 canvas letterboxed into the output,
// shapes from cached anti-aliased masks, texts through SDL_ttf, runs of items under one static cache root
// drawn once into a texture and reused.
class SdlRenderer : public Renderer {
public:
    // Does not own the SDL renderer; it must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, SdlRendererOptions options);
    ~SdlRenderer() override;

    void Render(const DisplayList& list) override;
    void Draw(const DisplayList& list);
    // Draws the list and writes the frame as a PNG; false (and a log line) when it cannot.
    [[nodiscard]] bool SaveScreenshot(const DisplayList& list, const std::filesystem::path& file);

    const Letterbox& LastLetterbox() const { return letterbox_; }
    SdlTextures& Textures() { return textures_; }

    struct Stats {
        uint64_t frames = 0;
        uint64_t cacheRedraws = 0;  // static runs drawn into their texture
    };
    const Stats& GetStats() const { return stats_; }

private:
    struct CachedRun {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t signature = 0;
        float scale = 0;                       // texture pixels per unit of the root's local space
        float lastScale = 0;                   // the scale seen on the previous frame
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // covered box in the root's local space
        uint64_t lastFrame = 0;
    };

    struct TextPlacement {
        const CachedTexture* entry = nullptr;
        float x = 0, y = 0, w = 0, h = 0;  // where the text's texture lies in the item's local space
    };

    void DrawOne(const DrawItem& item, const Affine& worldToPixels, float alphaScale);
    void DrawImage(const DrawItem& item, const Affine& m, Color color);
    void DrawText(const DrawItem& item, const Affine& m, Color color);
    bool PlaceText(const DrawItem& item, const Affine& m, Color color, TextPlacement& out);
    void DrawLine(const DrawItem& item, const Affine& worldToPixels, Color color);
    // Draws a texture over the local rectangle (x, y, w, h) mapped by m; snaps to the texture's own size when close.
    void DrawTexture(SDL_Texture* texture, int texW, int texH, const Affine& m, float x, float y, float w, float h,
                     Color color);
    // Draws the run of items sharing the cache root at `begin`; returns the index after it.
    size_t DrawCachedRun(const DisplayList& list, size_t begin, const Affine& canvasToPixels);
    void RebuildRun(CachedRun& run, const DisplayList& list, size_t begin, size_t end, const Affine& rootInverse,
                    float scale, float alpha);
    void DropStaleRuns();

    SDL_Renderer* renderer_;
    SdlRendererOptions options_;
    SdlTextures textures_;
    Letterbox letterbox_;
    bool targetsSupported_ = false;
    std::unordered_map<uint64_t, CachedRun> runs_;
    Stats stats_;
};

}  // namespace engine
