// Checks a screenshot: that it holds a picture rather than one flat colour, and that given colours show
// in given regions.
//
//   ludo_png_check FILE [--size WxH] [--region X0 Y0 X1 Y1 #RRGGBB]...
// Regions are fractions of the image (0 to 1, top left origin); a colour counts when at least 1 % of the
// region's pixels are within 24 of it in every channel.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace {

// Red sits in bits 16 to 23 of rgb, green in 8 to 15 and blue in 0 to 7, the same layout that px
// returns. The corners stay fractions because the arguments are parsed before the image size is
// known.
struct Region {
    double x0, y0, x1, y1;
    unsigned rgb;
};

// Returns 1 so that the caller can either return it at once or keep it in status and go on
// checking.
int Fail(const std::string& why) {
    std::fprintf(stderr, "ludo_png_check: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: ludo_png_check FILE [--size WxH] [--region X0 Y0 X1 Y1 #RRGGBB]...");
    std::vector<Region> regions;
    int wantW = 0, wantH = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // The value is consumed only when both numbers parse; otherwise the option ends in the bad
        // argument message. While wantW is 0 the size is not checked.
        if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &wantW, &wantH) == 2) {
            ++i;
        } else if (a == "--region" && i + 5 < argc && argv[i + 5][0] == '#') {
            regions.push_back({std::atof(argv[i + 1]), std::atof(argv[i + 2]), std::atof(argv[i + 3]),
                               std::atof(argv[i + 4]),
                               static_cast<unsigned>(std::strtoul(argv[i + 5] + 1, nullptr, 16))});
            i += 5;
        } else {
            return Fail("bad argument '" + a + "'");
        }
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) return Fail(std::string("cannot read ") + argv[1] + ": " + IMG_GetError());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return Fail(SDL_GetError());
    // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long, which can
    // be more than s->w. The mask drops alpha, so pixels that differ only in alpha count as one
    // colour.
    auto px = [s](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF; };
    // From here on a failure only sets status, so one run reports every check that fails.
    int status = 0;
    if (wantW && (s->w != wantW || s->h != wantH))
        status = Fail("the image is " + std::to_string(s->w) + "x" + std::to_string(s->h));
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 2)
        for (int x = 0; x < s->w; x += 2) colours.insert(px(x, y));
    if (colours.size() < 16) status = Fail("only " + std::to_string(colours.size()) + " colours: a flat picture");
    for (const Region& r : regions) {
        // The casts truncate and the end is exclusive: at width 101, 0.5 becomes column 50, and
        // the regions 0 to 0.5 and 0.5 to 1 share no column.
        const int x0 = static_cast<int>(r.x0 * s->w), x1 = static_cast<int>(r.x1 * s->w);
        const int y0 = static_cast<int>(r.y0 * s->h), y1 = static_cast<int>(r.y1 * s->h);
        long near = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total) {
                const Uint32 p = px(x, y);
                const int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((r.rgb >> 16) & 0xFF);
                const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((r.rgb >> 8) & 0xFF);
                const int db = static_cast<int>(p & 0xFF) - static_cast<int>(r.rgb & 0xFF);
                near += std::abs(dr) <= 24 && std::abs(dg) <= 24 && std::abs(db) <= 24;
            }
        char what[160];
        std::snprintf(what, sizeof what, "#%06X in [%g,%g]-[%g,%g]: %ld of %ld pixels", r.rgb, r.x0, r.y0, r.x1, r.y1,
                      near, total);
        // Multiplying keeps the 1 % limit exact in integers: of 250 pixels, 3 near ones pass (300
        // against 250) and 2 fail (200). An empty region needs its own test, since 0 < 0 would let
        // it pass.
        if (total == 0 || near * 100 < total) status = Fail(std::string("missing ") + what);
    }
    SDL_FreeSurface(s);
    return status;
}
