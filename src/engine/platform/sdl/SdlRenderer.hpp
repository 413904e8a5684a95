#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/Letterbox.hpp"
#include "engine/platform/sdl/Backdrop.hpp"
#include "engine/platform/Render.hpp"
#include "engine/platform/sdl/DirtyRegion.hpp"
#include "engine/platform/sdl/FontFinder.hpp"
#include "engine/platform/sdl/SdlTextures.hpp"
#include "engine/platform/sdl/StaticRuns.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

struct SdlRendererOptions {
    FontFinder::Fonts fonts;    // no fonts: texts are skipped
    size_t textureBudget = 0;   // bytes of cached shape and text textures; 0: two screens' worth
    bool present = true;        // Render() presents the frame (off for off-screen drawing)
    bool partialRedraw = true;  // Render() redraws and presents only what changed since the last frame
    bool drawFrames = true;     // false: Render() draws nothing (nobody sees the frames); screenshots still draw
    // The surface a software renderer made with SDL_CreateSoftwareRenderer draws into (not owned); a window's
    // is found on its own. The backdrop is painted straight into it.
    SDL_Surface* surface = nullptr;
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
    // Draws the whole list.
    void Draw(const DisplayList& list) {
        runs_.NewList();
        Draw(list, nullptr);
    }
    // The next Render draws everything again (the window was uncovered or resized).
    void Invalidate() { dirty_.Invalidate(); }
    // Draws the list and writes the frame as a PNG; false (and a log line) when it cannot.
    [[nodiscard]] bool SaveScreenshot(const DisplayList& list, const std::filesystem::path& file);

    const Letterbox& LastLetterbox() const { return letterbox_; }
    SdlTextures& Textures() { return textures_; }

    struct Stats {
        uint64_t frames = 0;
        uint64_t cacheRedraws = 0;   // static runs drawn into their texture
        uint64_t partialFrames = 0;  // frames that redrew only what changed
        uint64_t skippedFrames = 0;  // frames where nothing changed, so nothing was drawn
    };
    Stats GetStats() const {
        Stats s = stats_;
        s.cacheRedraws = runs_.Redraws();
        return s;
    }

private:
    friend class StaticRuns;

    // How an item changed since the previous frame.
    struct Motion {
        bool resizing = false;  // drawn from coarser sizes, scaled
        bool fading = false;    // drawn opaque with alpha modulation
    };
    struct TextPlacement {
        const CachedTexture* entry = nullptr;
        Motion motion;
        float x = 0, y = 0, w = 0, h = 0;  // where the text's texture lies in the item's local space
    };

    // Draws the list, or only the parts inside `clips` over what the target still shows from before.
    void Draw(const DisplayList& list, const std::vector<DirtyRegion::Rect>* clips);
    void DrawPart(const DisplayList& list, const DirtyRegion::Rect* clip);
    void Present(const std::vector<DirtyRegion::Rect>* parts);
    void DrawOne(const DrawItem& item, const Affine& worldToPixels, float alphaScale);
    void DrawImage(const DrawItem& item, const Affine& m, Color color);
    // A large plain rectangle drawn as copies of one band of it; false when it is not one.
    bool DrawBands(const DrawItem& item, const Affine& m, const ShapeRaster::Params& p, Motion motion, Color color,
                   Color tint);
    // The shape blended onto the plain backdrop once, when nothing but the backdrop lies under it; or nullptr.
    const CachedTexture* OverBackdrop(const DrawItem& item, const Affine& m, const ShapeRaster::Params& p,
                                      Motion motion, Color color);
    void DrawText(const DrawItem& item, const Affine& m, Color color);
    bool PlaceText(const DrawItem& item, const Affine& m, Color color, TextPlacement& out);
    void DrawLine(const DrawItem& item, const Affine& worldToPixels, Color color);
    // Draws a texture over the local rectangle (x, y, w, h) mapped by m; snaps to the texture's own size when close.
    void DrawTexture(SDL_Texture* texture, int texW, int texH, const Affine& m, float x, float y, float w, float h,
                     Color color);
    void DropStaleRuns();
    // Paints the rectangles (output pixels) opaque in the colour 0xRRGGBB, under everything drawn after: into
    // `target` (from Surface()) when there is one, else through SDL.
    void Fill(SDL_Surface* target, const std::vector<SDL_Rect>& rects, uint32_t rgb);
    // The surface this software renderer draws into now, when it can be written directly; or nullptr.
    SDL_Surface* Surface() const;
    Backdrop::TextWidth TextWidths();
    // The parts of `inside` where the backdrop shows before anything is drawn over it. `direct`: the renderer
    // fills them itself, where short rows cost little, so smaller opaque copies are left out too.
    std::vector<SDL_Rect> BackdropParts(const DisplayList& list, const Affine& toPixels, const Backdrop& backdrop,
                                        const SDL_Rect& inside, bool direct) const;
    // Compares the item with what its node drew last frame, and remembers it for the next.
    Motion Track(const DrawItem& item, float pixelWidth, float pixelHeight, Color color);
    // The next size up on a coarse scale, for drawing what is being scaled.
    static float Bucket(float size);

    SDL_Renderer* renderer_;
    SdlRendererOptions options_;
    SdlTextures textures_;
    Letterbox letterbox_;
    bool targetsSupported_ = false;
    bool software_ = false;
    int outputW_ = 0, outputH_ = 0;
    StaticRuns runs_;
    struct Seen {
        float w = 0, h = 0;
        uint8_t alpha = 0;
        bool approx = false;  // drawn from a coarser size or with alpha modulation
        uint64_t frame = 0;
        Motion motion;
    };
    std::unordered_map<uint64_t, Seen> seen_;  // by node and item kind
    bool drawingRun_ = false;
    Backdrop* backdrop_ = nullptr;  // of the part being drawn
    size_t drawIndex_ = 0;                // the list item being drawn
    DirtyRegion dirty_;
    Stats stats_;
};

}  // namespace engine
