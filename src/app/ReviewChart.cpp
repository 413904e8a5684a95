/*
 * Paints the chart into an in-memory SDL surface and saves it as a PNG. WritePng maps point
 * numbers and chances to pixels, then lays down the white ground, shade, grid, swing bars and seat
 * lines in that order, because each layer covers what is under it. Fill is the one primitive:
 * grid, bars and lines are all rectangles. The finished surface goes to a temporary file that is
 * renamed to the target.
 */
#include "app/ReviewChart.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

namespace app {
namespace {

constexpr int Left = 40, Right = 16, Top = 16, Bottom = 24;
constexpr std::array<uint32_t, 4> SeatColors{0xE0B000, 0x2F6FD6, 0xD63B2F, 0x2FA84F};  // yellow, blue, red, green

// The colour is 0xRRGGBB, taken apart and mapped to the surface's own format. SDL clips the
// rectangle to the surface, so a square reaching over an edge is cut off.
void Fill(SDL_Surface* s, int x, int y, int w, int h, uint32_t rgb) {
    const SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

// A line three pixels thick, as squares along it.
void Line(SDL_Surface* s, float x0, float y0, float x1, float y1, uint32_t rgb) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Fill(s, static_cast<int>(x0 + (x1 - x0) * t) - 1, static_cast<int>(y0 + (y1 - y0) * t) - 1, 3, 3, rgb);
    }
}

}  // namespace

bool ReviewChart::WritePng(const std::vector<match::sim::MatchReview::Point>& points,
                           const std::vector<match::sim::MatchReview::Swing>& swings, const std::vector<int>& colors,
                           const std::filesystem::path& file, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = std::string("cannot make the chart: ") + SDL_GetError();
        return false;
    }
    const int plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    // Counting at least two points keeps n - 1 from being zero in x(). With 5 points, point 2
    // lands at 40 + 904 * 2 / 4 = 492.
    const size_t n = std::max<size_t>(points.size(), 2);
    auto x = [&](size_t i) {
        return static_cast<float>(Left) + static_cast<float>(plotW) * static_cast<float>(i) / static_cast<float>(n - 1);
    };
    // Pixel rows grow downwards, so the chance is turned over: 1 is at row 16, 0.25 at 16 + 380 *
    // 0.75 = 301 and 0 at 396.
    auto y = [&](float chance) { return static_cast<float>(Top) + static_cast<float>(plotH) * (1 - chance); };
    Fill(s, 0, 0, Width, Height, 0xFFFFFF);
    for (int row = 0; row < plotH; ++row) {  // a faint shade towards the bottom: the losing side
        const auto fade = static_cast<uint32_t>(0xFF - 24 * row / plotH);
        Fill(s, Left, Top + row, plotW, 1, fade << 16 | (fade + (0xFF - fade) / 3) << 8 | 0xFF);
    }
    for (int q = 0; q <= 4; ++q)  // 0, 25, 50, 75 and 100 %
        Fill(s, Left, static_cast<int>(y(static_cast<float>(q) / 4)), plotW, 1, q == 0 || q == 4 ? 0x888888 : 0xDDDDDD);
    for (const auto& swing : swings) Fill(s, static_cast<int>(x(swing.point)) - 3, Top, 7, plotH, 0xCCCCCC);
    for (size_t seat = 0; seat < colors.size() && seat < 4; ++seat) {
        // The mask keeps the index inside the four-colour table whatever value the caller passes.
        const uint32_t rgb = SeatColors[static_cast<size_t>(colors[seat] & 3)];
        for (size_t i = 1; i < points.size(); ++i)
            Line(s, x(i - 1), y(points[i - 1].chance[seat]), x(i), y(points[i].chance[seat]), rgb);
    }
    // Written beside the file and renamed over it, so a failed write never leaves half a picture.
    std::filesystem::path part = file;
    part += ".part";
    const bool saved = IMG_SavePNG(s, part.c_str()) == 0;
    if (!saved) error = "cannot write '" + file.string() + "': " + IMG_GetError();
    SDL_FreeSurface(s);
    std::error_code ec;
    if (saved) std::filesystem::rename(part, file, ec);
    // The message is taken before the clean-up below, since remove() overwrites ec.
    if (saved && ec) error = "cannot write '" + file.string() + "': " + ec.message();
    if (!saved || ec) std::filesystem::remove(part, ec);
    // Success is read from the text alone, so the caller must pass in an empty `error`.
    return error.empty();
}

}  // namespace app
