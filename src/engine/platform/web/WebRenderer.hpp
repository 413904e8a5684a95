#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/Letterbox.hpp"
#include "engine/platform/Render.hpp"
#include "engine/platform/ShapeRaster.hpp"

namespace engine {

struct WebRendererOptions {
    std::string canvas = "#canvas";         // CSS selector of the page's canvas
    std::string fontFamily = "sans-serif";  // CSS font family for texts
    size_t maskBudget = 48u << 20;          // bytes of shape images kept in the page
};

// Draws the display list on the page's canvas through its 2D context, letterboxed like the desktop. Shapes
// are the engine's own anti-aliased masks (the same pixels the desktop draws), turned once into page images
// per colour; texts use the browser's fonts; runs under a static cache root are drawn once into an image
// of their own and reused while they look the same.
class WebRenderer : public Renderer {
public:
    explicit WebRenderer(WebRendererOptions options);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    void Render(const DisplayList& list) override;
    // The next Render draws even if the list did not change (the page was resized).
    void Invalidate() { lastSignature_ = 0; }

    const Letterbox& LastLetterbox() const { return letterbox_; }

    struct Stats {
        uint64_t frames = 0;         // frames drawn
        uint64_t skippedFrames = 0;  // frames that looked like the one before, so nothing was drawn
        uint64_t masksMade = 0;
        uint64_t runsDrawn = 0;   // static runs drawn into their image
        double lastRenderMs = 0;  // main-thread time of the last Render, the page's clock
    };
    const Stats& GetStats() const { return stats_; }

private:
    struct Run {
        int image = 0;
        uint64_t signature = 0;
        int width = 0, height = 0;
        float originX = 0, originY = 0;  // where the run's local origin lies in its image, pixels
        float scale = 1;                 // image pixels per local unit
        uint64_t lastFrame = 0;
        // The root's fade the image holds: its alpha while it holds still (each part with its own alpha, as drawn
        // one by one), 1 while it fades (the image drawn at the root's alpha).
        float baked = 1;
        float lastAlpha = -1;  // the root's alpha on the previous frame
    };

    void RenderList(const DisplayList& list);
    void DrawItem(const engine::DrawItem& item, const Affine& toPixels);
    void DrawImage(const engine::DrawItem& item, const Affine& m);
    void DrawText(const engine::DrawItem& item, const Affine& m);
    void DrawLine(const engine::DrawItem& item, const Affine& toPixels);
    // Draws the items of one cache root from `first`; returns the index after the run.
    size_t DrawRun(const DisplayList& list, size_t first, const Affine& toPixels);
    // Whether the item's node drew a shape of another size last frame (remembered for the next).
    bool Resizing(const engine::DrawItem& item, float pw, float ph);
    int Mask(const ShapeRaster::Params& params);
    int Sprite(const std::shared_ptr<const SpriteAsset>& sprite);
    void DropAllMasks();
    static uint64_t Signature(const DisplayList& list, int width, int height);

    WebRendererOptions options_;
    Letterbox letterbox_;
    Stats stats_;
    uint64_t lastSignature_ = 0;
    int nextImage_ = 1;
    std::unordered_map<ShapeRaster::Params, int, ShapeParamsHash> masks_;
    size_t maskBytes_ = 0;
    struct SpriteImage {
        std::shared_ptr<const SpriteAsset> asset;  // held so that its address is not reused
        int image = 0;
    };
    std::unordered_map<const SpriteAsset*, SpriteImage> sprites_;
    std::unordered_map<uint64_t, Run> runs_;
    float runAlphaScale_ = 1;  // while a run is drawn into its image: undoes the run's fade
    bool drawingRun_ = false;
    struct Seen {
        float w = 0, h = 0;  // pixels
        uint64_t frame = 0;
    };
    std::unordered_map<uint64_t, Seen> seen_;  // by node
};

}  // namespace engine
