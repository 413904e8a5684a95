#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <cstdint>
#include <deque>

#include "engine/data/Resource.hpp"
#include "engine/platform/ShapeRaster.hpp"
#include "engine/platform/sdl/TextureCache.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// The textures the SDL renderer draws with. Shapes and texts are rasterised once into colour-free coverage
// masks; each colour they are drawn in gets its own texture made from the mask, because the software renderer
// blits a plain alpha-blended texture several times faster than one tinted with colour or alpha modulation.
class SdlTextures {
public:
    SdlTextures(SDL_Renderer* renderer, const std::filesystem::path& regularFont, const std::filesystem::path& boldFont,
                size_t budgetBytes);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The shape in a colour (ARGB, straight alpha) with anti-aliased edges; nullptr for an empty size.
    const CachedTexture* Shape(const ShapeRaster::Params& params, uint32_t argb);
    // The same shape blended once onto an opaque colour (ARGB): an opaque texture, copied without blending.
    const CachedTexture* ShapeOver(const ShapeRaster::Params& params, uint32_t argb, uint32_t backdrop);
    // A new target texture of the size given, holding `source` blended onto an opaque colour (ARGB); it is left
    // the renderer's target. nullptr when it cannot be made.
    static SDL_Texture* BlendOnto(SDL_Renderer* renderer, SDL_Texture* source, int width, int height, uint32_t colour);
    // Text at a pixel size in a colour. wrapWidth < 0: one line; 0: lines break at newlines only; > 0: also
    // at that width.
    const CachedTexture* Text(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align,
                              uint32_t argb);
    // Width in pixels of one line of text at that size (0 without fonts).
    int TextWidth(const std::string& text, int pixelSize, bool bold);
    // The sprite's pixels, or a grey copy of them; nullptr when it cannot be decoded (logged once).
    const CachedTexture* Sprite(const std::shared_ptr<const SpriteAsset>& sprite, bool grey);

    bool HasFonts() const { return regular_ != nullptr; }
    // While on, textures made are not cached but kept until it is turned off: a static run drawn into its own
    // texture needs its parts once, and caching them would keep a second copy of the whole background.
    void SetScratch(bool on);
    // Bytes of textures kept; masks get an eighth of it each.
    void SetBudget(size_t bytes);

    struct Stats {
        size_t shapesRasterised = 0, textsRendered = 0, texturesMade = 0, textsMeasured = 0;
    };
    const Stats& GetStats() const { return stats_; }
    size_t TextureBytes() const { return tinted_.BytesUsed(); }

    static constexpr int MaxTextureSide = 4096;
    static constexpr size_t MaxMeasured = 4096;  // text widths kept

private:
    TTF_Font* Font(int pixelSize, bool bold);
    static ShapeRaster::Params Clamped(const ShapeRaster::Params& params);
    static std::string ShapeKey(const ShapeRaster::Params& clamped);
    const CachedTexture* Tinted(std::string key, const Mask& mask, uint32_t argb);

    SDL_Renderer* renderer_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool ttfStarted_ = false;
    int regularSize_ = 0, boldSize_ = 0;
    LruCache<ShapeRaster::Params, Mask, ShapeParamsHash> shapeMasks_;
    LruCache<std::string, Mask> textMasks_;
    LruCache<std::string, CachedTexture> tinted_;
    struct SpriteTextures {
        std::shared_ptr<const SpriteAsset> asset;  // held so that the address is never reused by another sprite
        CachedTexture normal, grey;
        bool failed = false;
    };
    std::unordered_map<const SpriteAsset*, SpriteTextures> sprites_;
    std::unordered_map<std::string, int> widths_;
    bool scratch_ = false;
    std::deque<CachedTexture> scratchTextures_;  // a deque: pointers to its entries stay valid as it grows
    Stats stats_;
};

}  // namespace engine
