/*
 * Makes and keeps textures for shape masks, texts and decoded sprites. Shapes and texts look in
 * their own cache first and build a texture only on a miss; the two caches split the budget
 * evenly. Sprites sit in a map outside that budget and stay until the destructor. Rendering and
 * measuring text share the font handles, whose current size Font() tracks. A null result means
 * there is nothing to draw with, as after a bad size, a missing font or a failed SDL call.
 */
#include "engine/sdl/SdlTextures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Log.hpp"

namespace engine {
namespace {

void DestroyTexture(SDL_Texture* t) {
    SDL_DestroyTexture(t);
}

// The surface stays the caller's to free, whether or not the upload works.
SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Reads each pixel as a Uint32, so the surface needs a 32-bit format; Sprite() converts before
// calling. The weights match the renderer's grey colour: pure red, 255, becomes 76.
void MakeGrey(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            const auto l = static_cast<Uint8>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            row[x] = SDL_MapRGBA(s->format, l, l, l, a);
        }
    }
    SDL_UnlockSurface(s);
}

TTF_Font* OpenFont(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    TTF_Font* f = TTF_OpenFont(file.c_str(), 32);
    if (!f) Log::Warning("Cannot open font " + file.string() + ": " + TTF_GetError() + "; texts are not drawn");
    return f;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, const std::filesystem::path& regularFont,
                         const std::filesystem::path& boldFont, size_t budgetBytes)
    : renderer_(renderer), shapes_(budgetBytes / 2, DestroyTexture), texts_(budgetBytes / 2, DestroyTexture) {
    if (regularFont.empty() && boldFont.empty()) {
        Log::Warning("DejaVu Sans not found (install fonts-dejavu-core); texts are not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        Log::Warning(std::string("Cannot start SDL_ttf: ") + TTF_GetError() + "; texts are not drawn");
        return;
    }
    ttfStarted_ = true;
    // Either path stands in for an empty other one. Equal paths leave bold_ null, and Font() then
    // falls back to the regular face.
    regular_ = OpenFont(regularFont.empty() ? boldFont : regularFont);
    bold_ = boldFont == regularFont ? nullptr : OpenFont(boldFont.empty() ? regularFont : boldFont);
    // Text() tests regular_ alone, so a sole opened font must sit there.
    if (!regular_ && bold_) std::swap(regular_, bold_);
}

SdlTextures::~SdlTextures() {
    shapes_.Clear();
    texts_.Clear();
    for (auto& [key, s] : sprites_) {
        if (s.normal.texture) SDL_DestroyTexture(s.normal.texture);
        if (s.grey.texture) SDL_DestroyTexture(s.grey.texture);
    }
    // Fonts have to be closed before TTF_Quit() shuts the library down.
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    if (ttfStarted_) TTF_Quit();
}

const SdlTextures::Entry* SdlTextures::Shape(const ShapeRaster::Params& params) {
    if (params.width <= 0 || params.height <= 0) return nullptr;
    ShapeRaster::Params p = params;
    // Clamped before the lookup, so the key matches the stored texture; the entry may be smaller
    // than asked for.
    p.width = std::min(p.width, MaxTextureSide);
    p.height = std::min(p.height, MaxTextureSide);
    if (const Entry* e = shapes_.Find(p)) return e;

    const std::vector<uint8_t> cover = ShapeRaster::Coverage(p);
    std::vector<Uint32> pixels(cover.size());
    // White with the coverage as alpha: 128 gives 0x80FFFFFF.
    for (size_t i = 0; i < cover.size(); ++i) pixels[i] = (Uint32(cover[i]) << 24) | 0x00FFFFFFu;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), p.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++stats_.shapesRasterised;
    return shapes_.Insert(p, {t, p.width, p.height});
}

TTF_Font* SdlTextures::Font(int pixelSize, bool bold) {
    TTF_Font* f = bold && bold_ ? bold_ : regular_;
    if (!f) return nullptr;
    // f is not null here, so without a bold font the comparison picks the regular size. The size
    // is stored only once SDL_ttf accepts it, so a failed change is tried again.
    int& current = f == bold_ ? boldSize_ : regularSize_;
    if (current != pixelSize) {
        if (TTF_SetFontSize(f, pixelSize) != 0) return nullptr;
        current = pixelSize;
    }
    return f;
}

int SdlTextures::TextWidth(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* f = Font(pixelSize, bold);
    int w = 0, h = 0;
    // A width of 0 never exceeds a box, so PlaceText() does not wrap when measuring fails.
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

const SdlTextures::Entry* SdlTextures::Text(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                            TextAlign align) {
    if (text.empty() || pixelSize <= 0 || !regular_) return nullptr;
    std::string key = text;
    // The separator ends the text and letters split the numbers: "Hi" at 20 px, bold and
    // unwrapped, gives Hi, the separator, then 20b-1a and the alignment's number.
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
           std::to_string(static_cast<int>(align));
    if (const Entry* e = texts_.Find(key)) return e;

    TTF_Font* f = Font(pixelSize, bold);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (wrapWidth >= 0) {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!s) return nullptr;
    SDL_Texture* t = s->w <= MaxTextureSide && s->h <= MaxTextureSide ? Upload(renderer_, s) : nullptr;
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    ++stats_.textsRendered;
    return texts_.Insert(key, {t, w, h});
}

const SdlTextures::Entry* SdlTextures::Sprite(const std::shared_ptr<const SpriteAsset>& sprite, bool grey) {
    if (!sprite) return nullptr;
    SpriteTextures& s = sprites_[sprite.get()];
    if (s.failed) return nullptr;
    Entry& wanted = grey ? s.grey : s.normal;
    if (wanted.texture) return &wanted;
    // The map is keyed by address; holding the asset keeps that address from passing to another
    // sprite.
    s.asset = sprite;

    SDL_RWops* rw = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
    // The 1 makes IMG_Load_RW close rw, also when decoding fails.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!argb) {
        // Covers the normal and the grey version, so undecodable bytes are tried and logged once.
        s.failed = true;
        Log::Warning("Cannot decode sprite " + (sprite->file.empty() ? sprite->path : sprite->file) + ": " +
                     IMG_GetError());
        return nullptr;
    }
    if (grey) MakeGrey(argb);
    // A failed upload leaves the texture null without setting failed, so the next call decodes
    // again.
    wanted = {Upload(renderer_, argb), argb->w, argb->h};
    SDL_FreeSurface(argb);
    return wanted.texture ? &wanted : nullptr;
}

}  // namespace engine
