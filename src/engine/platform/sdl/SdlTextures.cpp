/*
 * Turns shapes, texts and sprites into SDL textures and keeps them for reuse. Shape and Text look
 * up a coverage mask, rasterise it on a miss and hand it to Tinted, which finds or makes the
 * texture for that mask in one colour. ShapeOver takes the result of Shape, flattens it onto a
 * backdrop colour and stores it in the same tinted_ cache under a longer key. Sprites are decoded
 * into sprites_, which lies outside the byte budgets. The class owns the textures behind the
 * pointers it returns, and a later request may evict a shape or text, so draw one before asking
 * for the next.
 */
#include "engine/platform/sdl/SdlTextures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/base/Log.hpp"

namespace engine {
namespace {

SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Works in place and reads each pixel as a Uint32, so the surface must be 32 bits per pixel;
// Sprite converts to ARGB8888 first.
void MakeGrey(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) return;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            // The weights add up to 1, so white stays 255, while pure red gives 0.299 * 255 =
            // 76.2, stored as 76. Alpha is kept, so the outline does not change.
            const auto l = static_cast<Uint8>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            row[x] = SDL_MapRGBA(s->format, l, l, l, a);
        }
    }
    SDL_UnlockSurface(s);
}

TTF_Font* OpenFont(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    // The size 32 is only a start: Font sets the size asked for before the font is used.
    TTF_Font* f = TTF_OpenFont(file.c_str(), 32);
    if (!f) Log::Warning("Cannot open font " + file.string() + ": " + TTF_GetError() + "; texts are not drawn");
    return f;
}

}  // namespace

// The texture is owned here and belongs to a renderer, which therefore has to outlive every
// CachedTexture.
CachedTexture::~CachedTexture() {
    if (texture) SDL_DestroyTexture(texture);
}

// Fonts are optional: without them shapes and sprites still work, Text gives nullptr and TextWidth
// gives 0. The mask budgets come on top of the texture budget: 64 MB for textures adds 8 MB for
// shape masks and 8 MB for text masks.
SdlTextures::SdlTextures(SDL_Renderer* renderer, const std::filesystem::path& regularFont,
                         const std::filesystem::path& boldFont, size_t budgetBytes)
    : renderer_(renderer), shapeMasks_(budgetBytes / 8), textMasks_(budgetBytes / 8), tinted_(budgetBytes) {
    if (regularFont.empty() && boldFont.empty()) {
        Log::Warning("DejaVu Sans not found (install fonts-dejavu-core); texts are not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        Log::Warning(std::string("Cannot start SDL_ttf: ") + TTF_GetError() + "; texts are not drawn");
        return;
    }
    // Set before the fonts are opened, so the destructor balances TTF_Init even when neither font
    // could be opened.
    ttfStarted_ = true;
    regular_ = OpenFont(regularFont.empty() ? boldFont : regularFont);
    // With one path for both weights a second copy is not opened; Font then answers bold requests
    // with regular_.
    bold_ = boldFont == regularFont ? nullptr : OpenFont(boldFont.empty() ? regularFont : boldFont);
    // After this a null regular_ means there is no font at all, which is what HasFonts and Text
    // rely on when they test regular_ alone.
    if (!regular_ && bold_) std::swap(regular_, bold_);
}

SdlTextures::~SdlTextures() {
    tinted_.Clear();
    sprites_.clear();
    // Fonts have to be closed before TTF_Quit shuts down the library they were opened with.
    if (bold_) TTF_CloseFont(bold_);
    if (regular_) TTF_CloseFont(regular_);
    if (ttfStarted_) TTF_Quit();
}

void SdlTextures::SetBudget(size_t bytes) {
    tinted_.SetBudget(bytes);
    shapeMasks_.SetBudget(bytes / 8);
    textMasks_.SetBudget(bytes / 8);
}

// Turning it off destroys the last scratch texture, so a pointer obtained in scratch mode must not
// be used afterwards. Textures already in tinted_ are still found and returned while it is on.
void SdlTextures::SetScratch(bool on) {
    scratch_ = on;
    if (!on) scratchTextures_.clear();
}

const CachedTexture* SdlTextures::Tinted(std::string key, const Mask& mask, uint32_t argb) {
    // The colour joins the key as four raw bytes, lowest first: 0x80FF0000 adds 00 00 FF 80. The
    // key may thus hold zero bytes and is not printable text.
    for (int shift = 0; shift < 32; shift += 8) key += static_cast<char>((argb >> shift) & 0xFF);
    if (const CachedTexture* t = tinted_.Find(key)) return t;
    const uint32_t rgb = argb & 0x00FFFFFFu, a = argb >> 24;
    // What the new texture pushes out goes first: a large shape and the textures it replaces are not held together.
    if (!scratch_) tinted_.MakeRoom(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height) * 4);
    // Written straight into the texture: a copy beside it would double the memory of a large shape.
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, mask.width, mask.height);
    if (!t) return nullptr;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &locked, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    for (int y = 0; y < mask.height; ++y) {
        // The locked rows are `pitch` bytes apart, which may be more than width * 4, while the
        // mask's rows are packed without gaps.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<ptrdiff_t>(y) * pitch);
        const uint8_t* cover = mask.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(mask.width);
        // Only alpha carries the coverage; the colour stays unmultiplied, as SDL's blend mode
        // expects. Adding 127 rounds to nearest: alpha 100 at coverage 150 is 15127 / 255 = 59,
        // where plain division would give 58.
        for (int x = 0; x < mask.width; ++x) row[x] = (((a * cover[x] + 127) / 255) << 24) | rgb;
    }
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++stats_.texturesMade;
    if (scratch_) {
        // Used once, right away: the one before it is done with.
        scratchTextures_.clear();
        return &scratchTextures_.emplace_back(t, mask.width, mask.height);
    }
    return tinted_.Insert(key, CachedTexture(t, mask.width, mask.height));
}

// Each side is limited on its own and radius and points stay as they are: 8192 x 1000 becomes 4096
// x 1000. The texture made from it reports the limited size, not the one asked for.
ShapeRaster::Params SdlTextures::Clamped(const ShapeRaster::Params& params) {
    ShapeRaster::Params p = params;
    p.width = std::min(p.width, MaxTextureSide);
    p.height = std::min(p.height, MaxTextureSide);
    return p;
}

// Fields are added one by one so that padding bytes never enter the key. A new parameter that
// changes the coverage must be added here too, or two different shapes would share a texture. The
// leading 's' keeps these keys apart from those of texts, which start with 't'.
std::string SdlTextures::ShapeKey(const ShapeRaster::Params& p) {
    std::string key(1, 's');
    key.append(reinterpret_cast<const char*>(&p.shape), sizeof p.shape);
    key.append(reinterpret_cast<const char*>(&p.width), sizeof p.width);
    key.append(reinterpret_cast<const char*>(&p.height), sizeof p.height);
    key.append(reinterpret_cast<const char*>(&p.radius), sizeof p.radius);
    key.append(reinterpret_cast<const char*>(&p.points), sizeof p.points);
    return key;
}

const CachedTexture* SdlTextures::Shape(const ShapeRaster::Params& params, uint32_t argb) {
    if (params.width <= 0 || params.height <= 0) return nullptr;
    const ShapeRaster::Params p = Clamped(params);
    const Mask* mask = shapeMasks_.Find(p);
    if (!mask) {
        ++stats_.shapesRasterised;
        mask = shapeMasks_.Insert(p, Mask{p.width, p.height, ShapeRaster::Coverage(p)});
    }
    // Tinted does not touch shapeMasks_, so the mask pointer stays valid through the call.
    return Tinted(ShapeKey(p), *mask, argb);
}

// Changes the renderer's target, draw colour and draw blend mode, and the source's modulation and
// blend mode. The caller has to put the target back, as ShapeOver does.
SDL_Texture* SdlTextures::BlendOnto(SDL_Renderer* renderer, SDL_Texture* source, int width, int height,
                                    uint32_t colour) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
    if (SDL_SetRenderTarget(renderer, t) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // Blended by the renderer itself, so the pixels are the ones a blended copy onto that colour gives.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // The alpha of `colour` is ignored: 255 is written, so the result is opaque.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                           static_cast<Uint8>(colour), 255);
    SDL_RenderClear(renderer);
    // Modulation stays on a texture between draws, so it is reset here instead of being assumed
    // neutral.
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, source, nullptr, nullptr);
    return t;
}

const CachedTexture* SdlTextures::ShapeOver(const ShapeRaster::Params& params, uint32_t argb, uint32_t backdrop) {
    if (params.width <= 0 || params.height <= 0) return nullptr;
    const ShapeRaster::Params p = Clamped(params);
    std::string key = ShapeKey(p);
    // The 'o' and two colours make nine extra bytes where Tinted adds four, so a flattened shape
    // never shares a key with a plain one.
    key += 'o';
    for (uint32_t v : {argb, backdrop})
        for (int shift = 0; shift < 32; shift += 8) key += static_cast<char>((v >> shift) & 0xFF);
    if (const CachedTexture* t = tinted_.Find(key)) return t;
    const CachedTexture* shape = Shape(p, argb);
    if (!shape) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Texture* t = BlendOnto(renderer_, shape->texture, shape->width, shape->height, backdrop);
    if (!t) {
        SDL_SetRenderTarget(renderer_, previous);
        return nullptr;
    }
    CachedTexture made(t, shape->width, shape->height);
    const SDL_Rect middle{made.width / 2, made.height / 2, 1, 1};
    // Reads one pixel while the new texture is still the target, so this must come before the
    // target is restored. A 101 x 51 shape is sampled at (50, 25); 0 stands for a failed read,
    // since a successful one has its alpha forced to 255.
    made.middle = SDL_RenderReadPixels(renderer_, &middle, SDL_PIXELFORMAT_ARGB8888, &made.middle, 4) == 0
                      ? made.middle | 0xFF000000u
                      : 0;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    ++stats_.texturesMade;
    // Kept in tinted_ even in scratch mode; only the plain shape it was made from is then a
    // scratch texture.
    return tinted_.Insert(key, std::move(made));
}

// Returns a shared font whose size the next call may change, so use it before asking for another.
// A bold request falls back to regular_ when there is no bold font.
TTF_Font* SdlTextures::Font(int pixelSize, bool bold) {
    TTF_Font* f = bold && bold_ ? bold_ : regular_;
    if (!f) return nullptr;
    int& current = f == bold_ ? boldSize_ : regularSize_;
    // Setting a size makes SDL_ttf drop its cached glyphs, so it is skipped when the size already
    // fits. A failed change leaves `current` alone and is tried again next time.
    if (current != pixelSize) {
        if (TTF_SetFontSize(f, pixelSize) != 0) return nullptr;
        current = pixelSize;
    }
    return f;
}

int SdlTextures::TextWidth(const std::string& text, int pixelSize, bool bold) {
    // Asked for every text every frame it is drawn: measuring through the font each time costs more than the rest.
    std::string key = text;
    // The separator keeps text and size apart: without it "1" at size 12 and "11" at size 2 would
    // both begin with "112".
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
    TTF_Font* f = Font(pixelSize, bold);
    int w = 0, h = 0;
    // A failed measurement is stored as 0 like any other width, so it is not repeated for every
    // frame.
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
    ++stats_.textsMeasured;
    if (widths_.size() >= MaxMeasured) widths_.clear();  // a counter ticking through values must not grow it forever
    widths_.emplace(std::move(key), w);
    return w;
}

const CachedTexture* SdlTextures::Text(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                       TextAlign align, uint32_t argb) {
    if (text.empty() || pixelSize <= 0 || !regular_) return nullptr;
    std::string key(1, 't');
    key += text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
           std::to_string(static_cast<int>(align));
    const Mask* mask = textMasks_.Find(key);
    if (!mask) {
        TTF_Font* f = Font(pixelSize, bold);
        if (!f) return nullptr;
        // The colour does not matter: only the alpha of the rendered glyphs goes into the mask,
        // and Tinted adds the real colour.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = nullptr;
        if (wrapWidth >= 0) {
            // The alignment is a setting of the shared font and outlasts this call, so it is set
            // before each wrapped rendering.
            TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                       : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
            s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth));
        } else {
            s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
        }
        if (!s) return nullptr;
        // A text larger than the limit on either side gives nullptr; it is not cut down as a shape
        // is.
        SDL_Surface* argbSurface = s->w <= MaxTextureSide && s->h <= MaxTextureSide
                                       ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                                       : nullptr;
        SDL_FreeSurface(s);
        if (!argbSurface) return nullptr;
        Mask m{argbSurface->w, argbSurface->h, {}};
        m.alpha.resize(static_cast<size_t>(m.width) * static_cast<size_t>(m.height));
        for (int y = 0; y < m.height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argbSurface->pixels) +
                                                              y * argbSurface->pitch);
            for (int x = 0; x < m.width; ++x) m.alpha[static_cast<size_t>(y * m.width + x)] = row[x] >> 24;
        }
        SDL_FreeSurface(argbSurface);
        ++stats_.textsRendered;
        mask = textMasks_.Insert(key, std::move(m));
    }
    return Tinted(std::move(key), *mask, argb);
}

const CachedTexture* SdlTextures::Sprite(const std::shared_ptr<const SpriteAsset>& sprite, bool grey) {
    if (!sprite) return nullptr;
    // Entries stay until the destructor and the map does not move them when it grows, so pointers
    // returned from here remain valid that long.
    SpriteTextures& s = sprites_[sprite.get()];
    if (s.failed) return nullptr;
    CachedTexture& wanted = grey ? s.grey : s.normal;
    if (wanted.texture) return &wanted;
    // Set before decoding, so a failed entry holds its asset too and its `failed` flag cannot pass
    // to another sprite at the same address.
    s.asset = sprite;

    SDL_RWops* rw = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
    // The 1 makes SDL_image close `rw` itself, also when decoding fails.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!argb) {
        s.failed = true;
        Log::Warning("Cannot decode sprite " + (sprite->file.empty() ? sprite->path : sprite->file) + ": " +
                     IMG_GetError());
        return nullptr;
    }
    if (grey) MakeGrey(argb);
    // If the upload fails, `wanted` stays without a texture and `failed` stays false, so the next
    // call tries again; a decoding failure is final.
    wanted = CachedTexture(Upload(renderer_, argb), argb->w, argb->h);
    SDL_FreeSurface(argb);
    return wanted.texture ? &wanted : nullptr;
}

}  // namespace engine
