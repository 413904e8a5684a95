// Draws the 256 by 256 application icon (a small Ludo board) and writes it as a PNG.
//
//   ludo_icon OUTPUT.png
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include "engine/platform/ShapeRaster.hpp"

namespace {

constexpr int Size = 256;

struct Rgb {
    float r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xF9C21A gives 249/255, 194/255 and 26/255, about
// 0.98, 0.76 and 0.10.
constexpr Rgb Hex(uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF) / 255.f, static_cast<float>((v >> 8) & 0xFF) / 255.f,
            static_cast<float>(v & 0xFF) / 255.f};
}

// Straight-alpha RGBA canvas with "over" compositing.
class Canvas {
public:
    // Starts with every channel at zero, so whatever is never painted stays transparent.
    Canvas() : px_(static_cast<size_t>(Size * Size) * 4, 0.f) {}

    // Blends one shape into the box at x, y, using the rasterizer's 0 to 255 coverage as a mask
    // scaled by alpha. Calls stack in order, later ones on top.
    void Paint(engine::Shape shape, int x, int y, int w, int h, Rgb c, float alpha = 1, float radius = 0,
               int points = 5) {
        engine::ShapeRaster::Params p;
        p.shape = shape, p.width = w, p.height = h, p.radius = radius, p.points = points;
        const auto cover = engine::ShapeRaster::Coverage(p);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int X = x + i, Y = y + j;
                // Parts of a box that hang over the edge are skipped.
                if (X < 0 || Y < 0 || X >= Size || Y >= Size) continue;
                const float a = alpha * static_cast<float>(cover[static_cast<size_t>(j * w + i)]) / 255.f;
                // Also keeps outA above zero for the divisions below.
                if (a <= 0) continue;
                float* d = &px_[static_cast<size_t>(Y * Size + X) * 4];
                const float outA = a + d[3] * (1 - a);
                const Rgb src = c;
                // Colours are stored unmultiplied, so the old one is weighted by its own alpha and
                // the sum divided by the new alpha. On an empty pixel this gives exactly the
                // source colour; black at 0.25 over opaque white gives 0.75.
                d[0] = (src.r * a + d[0] * d[3] * (1 - a)) / outA;
                d[1] = (src.g * a + d[1] * d[3] * (1 - a)) / outA;
                d[2] = (src.b * a + d[2] * d[3] * (1 - a)) / outA;
                d[3] = outA;
            }
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out(px_.size());
        // Adding 0.5 makes the cast round to nearest: 0.75 becomes 191.75 and is stored as 191.
        for (size_t i = 0; i < px_.size(); ++i)
            out[i] = static_cast<uint8_t>(std::clamp(px_[i], 0.f, 1.f) * 255.f + 0.5f);
        return out;
    }

private:
    std::vector<float> px_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ludo_icon OUTPUT.png\n");
        return 2;
    }
    using engine::Shape;
    // Rows must keep the order of the corners below, since one index picks both. Column 1 fills
    // the yard and the token's top, column 2 the token's base.
    const std::array<std::array<Rgb, 3>, 4> seats{{
        {Hex(0xFFE082), Hex(0xF9C21A), Hex(0xC79100)},  // Yellow, top left
        {Hex(0x90CAF9), Hex(0x1E88E5), Hex(0x1259A8)},  // Blue, top right
        {Hex(0xEF9A9A), Hex(0xE53935), Hex(0xA82424)},  // Red, bottom right
        {Hex(0xA5D6A7), Hex(0x43A047), Hex(0x2A7A2E)},  // Green, bottom left
    }};
    Canvas c;
    c.Paint(Shape::RoundRect, 8, 8, 240, 240, Hex(0x3E2C23), 1, 36);
    c.Paint(Shape::RoundRect, 16, 16, 224, 224, Hex(0xF4EBDD), 1, 28);
    // Yards span 24 to 112 and 144 to 232, which leaves a 32-pixel gap between them.
    const std::array<std::pair<int, int>, 4> corners{{{24, 24}, {144, 24}, {144, 144}, {24, 144}}};
    for (size_t s = 0; s < 4; ++s) {
        const auto [x, y] = corners[s];
        const int cx = x + 44, cy = y + 44;  // yards are 88 wide
        c.Paint(Shape::RoundRect, x, y, 88, 88, seats[s][1], 1, 14);
        c.Paint(Shape::RoundRect, x + 14, y + 14, 60, 60, Hex(0xFFFFFF), 1, 12);
        // A token from above: shadow, dark base, main top with a white ring, a shine.
        c.Paint(Shape::Circle, cx - 20, cy - 17, 40, 40, {0, 0, 0}, 0.25f);
        // Sits three pixels above the shadow, so only a sliver of shadow shows below it.
        c.Paint(Shape::Circle, cx - 20, cy - 20, 40, 40, seats[s][2]);
        c.Paint(Shape::Circle, cx - 16, cy - 16, 32, 32, seats[s][1]);
        c.Paint(Shape::Ring, cx - 11, cy - 11, 22, 22, Hex(0xFFFFFF), 1, 3);
        c.Paint(Shape::Circle, cx - 12, cy - 13, 8, 8, Hex(0xFFFFFF), 0.45f);
    }
    // The centre: four triangles, each pointing in from its seat's side.
    c.Paint(Shape::Triangle, 112, 112, 32, 16, seats[0][1], 1, 0, 2);
    // The four boxes are overlapping halves of the free square from 112 to 144. The last argument
    // goes to the rasterizer as points and differs for each triangle.
    c.Paint(Shape::Triangle, 128, 112, 16, 32, seats[1][1], 1, 0, 3);
    c.Paint(Shape::Triangle, 112, 128, 32, 16, seats[2][1], 1, 0, 0);
    c.Paint(Shape::Triangle, 112, 112, 16, 32, seats[3][1], 1, 0, 1);

    std::vector<uint8_t> bytes = c.Bytes();
    // The surface borrows the pixels rather than copying them, so bytes must outlive it. RGBA32
    // means R, G, B, A in memory order on any byte order, which matches the canvas layout.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), Size, Size, 32, Size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "ludo_icon: %s\n", SDL_GetError());
        return 1;
    }
    const std::filesystem::path out = argv[1];
    // Lies beside the target so that the rename stays on one file system and a reader never sees a
    // half-written icon; the process id keeps parallel runs apart.
    const std::filesystem::path tmp = out.string() + ".tmp" + std::to_string(::getpid());
    const bool saved = IMG_SavePNG(s, tmp.c_str()) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    if (!saved) {
        std::fprintf(stderr, "ludo_icon: cannot write %s: %s\n", tmp.string().c_str(), IMG_GetError());
        std::filesystem::remove(tmp, ec);
        return 1;
    }
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "ludo_icon: cannot write %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
