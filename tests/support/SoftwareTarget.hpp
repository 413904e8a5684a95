#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/sdl/FontFinder.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"

namespace testing_support {

// A 480 by 270 software target (the 1920 by 1080 canvas at a quarter, four canvas units to a pixel) with the
// game's renderer on it, drawing whole frames or only what changed, and its pixels read back.
struct SoftwareTarget {
    static constexpr int Width = 480, Height = 270;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;

    // `direct`: the renderer is given the surface and paints the backdrop into it itself.
    explicit SoftwareTarget(bool partial, bool fonts = false, bool direct = true) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        engine::SdlRendererOptions o;
        if (fonts) o.fonts = engine::FontFinder::Find();
        o.present = false;
        o.partialRedraw = partial;
        if (direct) o.surface = surface;
        renderer = std::make_unique<engine::SdlRenderer>(sdl, o);
    }
    ~SoftwareTarget() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> px(Width * Height);
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), Width * 4);
        return px;
    }
};

}  // namespace testing_support
