/*
 * Draws display lists into memory surfaces and checks the resulting pixels: placing, bars,
 * blending, shapes, lines, text, sprites, cached runs and screenshots. A fixture owns the surface,
 * SDL's software renderer on top of it and the engine's renderer on top of that; a test fills a
 * list, draws it and reads pixels back. Much of the rest is comparison: a shortcut such as a
 * cached board, a partial redraw or blending once must give the picture the plain way gives.
 * Counters and texture sizes then show that the shortcut was really taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "support/SoftwareTarget.hpp"
#include "support/TestEngine.hpp"

using engine::Affine;
using engine::Color;
using engine::DisplayList;
using engine::DrawItem;
using engine::Shape;
using engine::Vec3;

namespace {

struct Rgb {
    int r, g, b;
};

// A 960 by 540 off-screen target: canvas units are exactly two to a pixel.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Make(960, 540, engine::FontFinder::Find()); }
    void TearDown() override { Free(); }

    // `direct`: the renderer paints the backdrop and the bars into the surface itself, else through SDL.
    void Make(int w, int h, engine::FontFinder::Fonts fonts, bool direct = true) {
        // SetUp has already built a target, so a test calling Make again must first release that
        // one.
        Free();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        // This leaves Make but not the test that called it, as a fatal assertion returns from its
        // own function alone.
        ASSERT_TRUE(sdl) << SDL_GetError();
        engine::SdlRendererOptions o;
        o.fonts = fonts;
        o.present = false;
        if (direct) o.surface = surface;
        renderer = std::make_unique<engine::SdlRenderer>(sdl, o);
        // Starting over with an empty list means items have to be added after Make, not before.
        list = DisplayList{};
        list.clearColor = {0, 0, 0.5f, 1};
    }
    // Released from the top down: the engine's renderer uses the SDL renderer, which draws into
    // the surface. Setting both pointers to null lets Free run twice, as happens when Make is
    // followed by TearDown.
    void Free() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        sdl = nullptr;
        surface = nullptr;
    }

    // Reads through the SDL renderer and not from the surface, so drawing still queued in SDL is
    // finished first. The alpha byte is dropped.
    Rgb Pixel(int x, int y) {
        Uint32 px = 0;
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        return {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF), static_cast<int>(px & 0xFF)};
    }
    // Canvas point to pixel of the 960 x 540 target.
    Rgb CanvasPixel(float x, float y) { return Pixel(static_cast<int>(480 + x / 2), static_cast<int>(270 - y / 2)); }
    // Scans the whole surface. A pixel counts when each of its three channels lies within the
    // tolerance, which lets softened edges count or not as the caller likes.
    int CountNear(Rgb c, int tolerance = 12) {
        int n = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const Rgb p = Pixel(x, y);
                n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                     std::abs(p.b - c.b) <= tolerance;
            }
        return n;
    }

    static DrawItem Box(float cx, float cy, float w, float h, Color c, Shape s = Shape::Rect) {
        DrawItem it;
        it.world = Affine::Trs({cx, cy, 0}, 0, {1, 1, 1});
        // The item's rectangle is centred on its own origin, so a turn or a mirroring in `world`
        // happens about its middle.
        it.x = -w / 2, it.y = -h / 2, it.w = w, it.h = h;
        it.color = c;
        it.shape = s;
        return it;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    DisplayList list;
};

void ExpectNear(Rgb got, Rgb want, int tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

const Color Red{1, 0, 0, 1}, White{1, 1, 1, 1};

TEST_F(SdlRendererTest, PlacesItemsWithTheOriginAtTheCentreAndYUp) {
    // Canvas (-600, 300) becomes pixel (480 - 300, 270 - 150), which is the (180, 120) read below.
    list.items.push_back(Box(-600, 300, 200, 100, Red));                             // upper left
    list.items.push_back(Box(600, -300, 200, 100, {0, 1, 0, 1}, Shape::RoundRect));  // lower right
    list.items.push_back(Box(0, 0, 100, 100, White, Shape::Circle));
    renderer->Draw(list);
    ExpectNear(Pixel(180, 120), {255, 0, 0}, 0, "upper left");
    ExpectNear(Pixel(780, 420), {0, 255, 0}, 0, "lower right");
    ExpectNear(Pixel(480, 270), {255, 255, 255}, 0, "centre");
    ExpectNear(Pixel(480, 120), {0, 0, 128}, 1, "the clear colour elsewhere");
    // This is where the red box would be if y pointed down.
    ExpectNear(Pixel(180, 420), {0, 0, 128}, 1, "nothing mirrored");
}

TEST_F(SdlRendererTest, LetterboxesTheCanvasWithBlackBars) {
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "painted by the renderer" : "painted through SDL");
        // What an earlier frame left on the surface must not show through the bars or the backdrop.
        const auto stale = [this] { SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 0, 200)); };
        // The width sets a scale of 0.5, so the canvas is 540 rows high and the 200 left over make
        // bars of 100 rows above and below. Row 101 is thus already canvas.
        Make(960, 740, engine::FontFinder::Fonts{}, direct);
        stale();
        list.items.push_back(Box(0, 0, 1920, 1080, White));
        renderer->Draw(list);
        ExpectNear(Pixel(480, 50), {0, 0, 0}, 0, "bar above");
        ExpectNear(Pixel(480, 690), {0, 0, 0}, 0, "bar below");
        ExpectNear(Pixel(480, 370), {255, 255, 255}, 0, "canvas");
        ExpectNear(Pixel(0, 101), {255, 255, 255}, 0, "canvas top-left corner");
        // Here the height sets the scale and the canvas is 960 wide, leaving 120 columns at each
        // side.
        Make(1200, 540, engine::FontFinder::Fonts{}, direct);
        stale();
        list.items.push_back(Box(0, 0, 4000, 4000, White));  // larger than the canvas: clipped to it
        renderer->Draw(list);
        ExpectNear(Pixel(50, 270), {0, 0, 0}, 0, "bar left");
        ExpectNear(Pixel(1150, 270), {0, 0, 0}, 0, "bar right");
        ExpectNear(Pixel(600, 270), {255, 255, 255}, 0, "canvas");
        Make(1200, 540, engine::FontFinder::Fonts{}, direct);
        stale();
        // Make emptied the list, so no item covers the canvas and the clear colour has to stop at
        // the bars by itself.
        renderer->Draw(list);  // nothing but the clear colour
        ExpectNear(Pixel(600, 270), {0, 0, 128}, 1, "the clear colour");
        ExpectNear(Pixel(50, 270), {0, 0, 0}, 0, "bar left, under the clear colour");
    }
}

TEST_F(SdlRendererTest, BlendsByAlphaAndGreysTheGreyMaterial) {
    auto grey = std::make_shared<engine::Material>();
    grey->shader = "grey";
    list.clearColor = {0, 0, 0, 1};
    // White at half alpha over black is 0.5 * 255, about 128.
    list.items.push_back(Box(-400, 0, 200, 200, {1, 1, 1, 0.5f}));
    DrawItem greyed = Box(0, 0, 200, 200, {1, 0, 0, 1}, Shape::RoundRect);
    greyed.radius = 20;
    greyed.material = grey;
    list.items.push_back(greyed);
    DrawItem greyText = Box(400, 0, 200, 200, {0, 0, 1, 1});
    greyText.material = grey;
    list.items.push_back(greyText);
    renderer->Draw(list);
    ExpectNear(CanvasPixel(-400, 0), {128, 128, 128}, 2, "half white over black");
    const Rgb g = CanvasPixel(0, 0);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // Red's weight in the usual luminance is 0.299, and 0.299 * 255 is about 76.
    EXPECT_NEAR(g.r, 76, 2) << "red's luminance";
    const Rgb b = CanvasPixel(400, 0);
    // Without greying, the blue box would read 0 in red and 255 in blue.
    EXPECT_EQ(b.r, b.b) << "a plain rectangle greys too";
}

TEST_F(SdlRendererTest, RotatesAndMirrorsShapes) {
    // A bar 400 long and 40 thick, turned a quarter: it stands upright.
    DrawItem bar = Box(0, 0, 400, 40, Red, Shape::RoundRect);
    bar.radius = 4;
    // Turned by 90 degrees, the bar reaches 200 up and down but just 20 to each side. So the point
    // 160 above its centre is red and the one 100 to the right is not.
    bar.world = Affine::Trs({-400, 0, 0}, 90, {1, 1, 1});
    list.items.push_back(bar);
    // A right-pointing triangle mirrored in x points left: its wide side is on the right.
    DrawItem tri = Box(0, 0, 200, 200, White, Shape::Triangle);
    tri.points = 1;
    // The shape covers x from 300 to 500. Unmirrored, its wide side would be at 300 and both
    // points read below would swap their colours.
    tri.world = Affine::Trs({400, 0, 0}, 0, {-1, 1, 1});
    list.items.push_back(tri);
    renderer->Draw(list);
    ExpectNear(CanvasPixel(-400, 160), {255, 0, 0}, 0, "turned bar, above centre");
    ExpectNear(CanvasPixel(-300, 0), {0, 0, 128}, 1, "turned bar, not sideways");
    ExpectNear(CanvasPixel(480, 80), {255, 255, 255}, 0, "mirrored triangle's base on the right");
    ExpectNear(CanvasPixel(320, 80), {0, 0, 128}, 1, "its apex on the left");
}

TEST_F(SdlRendererTest, DrawsLinesWithTheirWidth) {
    DrawItem line;
    line.kind = DrawItem::Kind::Line;
    line.linePoints = {{-800, -400, 0}, {0, -400, 0}, {0, 400, 0}};
    // Equal widths keep the line even. A width of 20 reaches 10 to each side, so a point 40 away
    // from the first segment stays clear.
    line.lineWidth = line.lineEndWidth = 20;
    line.color = White;
    list.items.push_back(line);
    renderer->Draw(list);
    ExpectNear(CanvasPixel(-400, -400), {255, 255, 255}, 0, "first segment");
    ExpectNear(CanvasPixel(0, 200), {255, 255, 255}, 0, "second segment");
    ExpectNear(CanvasPixel(-400, -360), {0, 0, 128}, 1, "outside its width");
}

TEST_F(SdlRendererTest, ALineNarrowsFromItsStartWidthToItsEndWidth) {
    DrawItem line;
    line.kind = DrawItem::Kind::Line;
    line.linePoints = {{-800, 0, 0}, {800, 0, 0}};
    line.lineWidth = 80;
    line.lineEndWidth = 8;
    line.color = White;
    list.items.push_back(line);
    renderer->Draw(list);
    ExpectNear(CanvasPixel(-760, 30), {255, 255, 255}, 0, "wide at the start");
    ExpectNear(CanvasPixel(760, 30), {0, 0, 128}, 1, "narrow at the end");
    ExpectNear(CanvasPixel(760, 0), {255, 255, 255}, 0, "but still there");
}

TEST_F(SdlRendererTest, DrawsTextsInTheirBoxWhenTheFontIsThere) {
    if (!engine::FontFinder::Find().Complete()) GTEST_SKIP() << "DejaVu Sans is not installed";
    DrawItem t = Box(0, 0, 600, 200, White);
    t.kind = DrawItem::Kind::Text;
    t.text = "LUDO";
    t.fontSize = 120;
    t.bold = true;
    list.items.push_back(t);
    DrawItem left = t;
    // Moved down by 300 units, this box is centred on row 420 and still starts at column 330, like
    // the title's.
    left.world = Affine::Trs({0, -300, 0}, 0, {1, 1, 1});
    left.align = engine::TextAlign::Left;
    left.fontSize = 40;
    list.items.push_back(left);
    renderer->Draw(list);
    int inBox = 0, outside = 0, leftHalf = 0, rightHalf = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) {
            // The clear colour has no red, so a red of 200 or more picks out solid letter pixels
            // and skips their soft edges.
            if (Pixel(x, y).r < 200) continue;
            const bool upper = y < 370;  // the title's half; the left-aligned line is below
            // The title's box of 600 by 200 units covers columns 330 to 630 and rows 220 to 320.
            if (upper && x >= 330 && x < 630 && y > 220 && y < 320)
                ++inBox;
            else if (upper)
                ++outside;
            if (!upper) (x < 480 ? leftHalf : rightHalf)++;
        }
    EXPECT_GT(inBox, 500) << "the title is drawn in its box";
    EXPECT_EQ(outside, 0);
    EXPECT_GT(leftHalf, 50) << "left-aligned text starts at the box's left edge";
    EXPECT_EQ(rightHalf, 0);
}

TEST_F(SdlRendererTest, WithoutFontsTextsAreSkippedWithOneWarning) {
    engine::LogCapture log;
    // The warning comes while the renderer is built, so the capture has to exist before this call.
    Make(960, 540, engine::FontFinder::Fonts{});
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].text.find("fonts-dejavu-core"), std::string::npos);
    DrawItem t = Box(0, 0, 600, 200, White);
    t.kind = DrawItem::Kind::Text;
    t.text = "LUDO";
    list.items.push_back(t);
    list.items.push_back(Box(0, -300, 100, 100, Red));
    renderer->Draw(list);
    // The second frame shows that the text is skipped without a further line.
    renderer->Draw(list);
    EXPECT_EQ(log.Lines().size(), 1u) << "not once a frame";
    EXPECT_EQ(CountNear({255, 255, 255}), 0);
    ExpectNear(CanvasPixel(0, -300), {255, 0, 0}, 0, "the rest is drawn");
}

std::shared_ptr<engine::SpriteAsset> Sprite(std::vector<uint8_t> bytes, const char* path) {
    auto s = std::make_shared<engine::SpriteAsset>();
    s->bytes = std::move(bytes);
    s->path = path;
    return s;
}

// Two by one pixels, green then blue, as a PNG file's bytes.
std::vector<uint8_t> TinyPng() {
    // The image is encoded in memory, so the sprite tests need no asset on disk.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    static_cast<Uint32*>(s->pixels)[0] = 0xFF00FF00u;
    static_cast<Uint32*>(s->pixels)[1] = 0xFF0000FFu;
    // Far more room than two pixels need; the vector is cut to the written length afterwards.
    std::vector<uint8_t> out(4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 leaves the stream open, because its position is needed next to learn how many bytes
    // were written.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TEST_F(SdlRendererTest, DrawsSpritesStretchedAndGreyed) {
    DrawItem plain = Box(-400, 0, 400, 200, White);
    plain.sprite = Sprite(TinyPng(), "Textures/tiny");
    // The copy shares the sprite pointer, so the same image has to show in colour and in grey
    // within one frame.
    DrawItem greyed = plain;
    greyed.world = Affine::Trs({400, 0, 0}, 0, {1, 1, 1});
    greyed.material = std::make_shared<engine::Material>();
    // Items hold their material as const, so the cast is needed to name the shader after the
    // material was assigned.
    std::const_pointer_cast<engine::Material>(greyed.material)->shader = "grey";
    list.items = {plain, greyed};
    renderer->Draw(list);
    // The sprite covers x from -600 to -200 and its two colours meet at -400. The points lie 150
    // to either side, away from where stretching may mix them.
    ExpectNear(CanvasPixel(-550, 0), {0, 255, 0}, 2, "left half green");
    ExpectNear(CanvasPixel(-250, 0), {0, 0, 255}, 2, "right half blue");
    const Rgb g = CanvasPixel(250, 0);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // Green weighs 0.587, and 0.587 * 255 is about 150.
    EXPECT_NEAR(g.g, 150, 3) << "green's luminance";
}

TEST_F(SdlRendererTest, AnUndecodableSpriteIsReportedOnceAndDrawnAsItsRectangle) {
    engine::LogCapture log;
    DrawItem bad = Box(0, 0, 200, 200, Red);
    bad.sprite = Sprite({'n', 'o', 't', ' ', 'p', 'n', 'g'}, "Textures/broken");
    list.items.push_back(bad);
    for (int i = 0; i < 3; ++i) renderer->Draw(list);
    size_t warnings = 0;
    // Lines are picked by the sprite's name, as the renderer may have logged something else.
    for (const auto& l : log.Lines()) warnings += l.text.find("Textures/broken") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
    ExpectNear(CanvasPixel(0, 0), {255, 0, 0}, 0, "its rectangle in its colour");
}

// The board: a run of items under one cache root, drawn once into a texture.
class StaticRunTest : public SdlRendererTest {
protected:
    static constexpr uint64_t Root = 77;
    void Board(Affine rootWorld, Color cell = {1, 1, 1, 1}, float alpha = 1) {
        list.items.clear();
        // The fade is given both here and in each item's colour, so that a change of alpha for the
        // whole board can be told from a change of its content.
        list.cacheRoots = {{Root, rootWorld, alpha}};  // the fade its items inherit
        DrawItem frame = Box(0, 0, 300, 300, {0.96f, 0.92f, 0.87f, alpha}, Shape::RoundRect);
        frame.radius = 24;
        frame.world = rootWorld;
        frame.cacheRoot = Root;
        list.items.push_back(frame);
        // Five marks 55 apart, at x from -110 to 110, with a star in the middle and circles around
        // it.
        for (int i = -2; i <= 2; ++i) {
            DrawItem c = Box(0, 0, 40, 40, {cell.r, cell.g, cell.b, alpha}, i == 0 ? Shape::Star : Shape::Circle);
            // The root's transform is multiplied in first, so moving or scaling the root carries
            // the marks with it and leaves their places within the board alone.
            c.world = rootWorld * Affine::Trs({i * 55.f, 0, 0}, 0, {1, 1, 1});
            c.cacheRoot = Root;
            list.items.push_back(c);
        }
        list.items.push_back(Box(0, -450, 100, 100, Red));  // not part of the run
    }
};

TEST_F(StaticRunTest, LooksLikeTheItemsDrawnOneByOne) {
    const Affine world = Affine::Trs({100, 50, 0}, 0, {1.45f, 1.45f, 1});
    Board(world);
    renderer->Draw(list);
    EXPECT_EQ(renderer->GetStats().cacheRedraws, 1u);
    // Every third pixel of a patch is kept: 60 rows by 80 columns, or 4800 samples. The second
    // pass must walk the same grid in the same order, because i pairs the samples up.
    std::vector<Rgb> cached;
    for (int y = 150; y < 330; y += 3)
        for (int x = 380; x < 620; x += 3) cached.push_back(Pixel(x, y));
    // Clearing the root id takes the items out of the run, so this frame draws them singly and
    // serves as the reference.
    for (auto& it : list.items) it.cacheRoot = 0;
    renderer->Draw(list);
    size_t i = 0, off = 0;
    for (int y = 150; y < 330; y += 3)
        for (int x = 380; x < 620; x += 3, ++i) {
            const Rgb d = Pixel(x, y);
            // Differences are summed over the three channels. A sample counts as off above 24, and
            // fewer than 96 of the 4800 may be.
            off += std::abs(d.r - cached[i].r) + std::abs(d.g - cached[i].g) + std::abs(d.b - cached[i].b) > 24;
        }
    EXPECT_LT(off, cached.size() / 50) << "only a few edge pixels may differ";
    ExpectNear(CanvasPixel(0, -450), {255, 0, 0}, 0, "items after the run still drawn");
}

TEST_F(StaticRunTest, RedrawsOnlyWhenTheRunChangesOrGrowsALot) {
    struct Step {
        const char* name;
        Affine world;
        Color cell;
        float alpha;
        // The count runs on through one renderer, so each row builds on those before it and their
        // order matters.
        uint64_t redraws;  // total after this frame
    };
    const Affine base = Affine::Trs({0, 0, 0}, 0, {1, 1, 1});
    // A texture made at scale 1 still serves at 0.9, but 1.5 asks for a new one. Back at scale 1,
    // the texture made for 1.5 serves the first frame and is replaced in the second, once the size
    // has held still.
    const Step steps[] = {
        {"first frame", base, {1, 1, 1, 1}, 1, 1},
        {"same again", base, {1, 1, 1, 1}, 1, 1},
        {"moved", Affine::Trs({300, -100, 0}, 0, {1, 1, 1}), {1, 1, 1, 1}, 1, 1},
        {"faded as a whole", Affine::Trs({300, -100, 0}, 0, {1, 1, 1}), {1, 1, 1, 1}, 0.4f, 1},
        {"a little smaller, while scaling", Affine::Trs({0, 0, 0}, 0, {0.9f, 0.9f, 1}), {1, 1, 1, 1}, 1, 1},
        {"much larger", Affine::Trs({0, 0, 0}, 0, {1.5f, 1.5f, 1}), {1, 1, 1, 1}, 1, 2},
        {"settled at that size", Affine::Trs({0, 0, 0}, 0, {1.5f, 1.5f, 1}), {1, 1, 1, 1}, 1, 2},
        {"a cell changed colour", Affine::Trs({0, 0, 0}, 0, {1.5f, 1.5f, 1}), {1, 0, 0, 1}, 1, 3},
        {"shrunk and settled", Affine::Trs({0, 0, 0}, 0, {1, 1, 1}), {1, 0, 0, 1}, 1, 3},
        {"still there", Affine::Trs({0, 0, 0}, 0, {1, 1, 1}), {1, 0, 0, 1}, 1, 4},
    };
    for (const Step& s : steps) {
        Board(s.world, s.cell, s.alpha);
        renderer->Draw(list);
        EXPECT_EQ(renderer->GetStats().cacheRedraws, s.redraws) << s.name;
    }
    // The mark at x = 55 was white until the colour step, so red here shows that the texture was
    // refreshed and not just counted.
    ExpectNear(CanvasPixel(55, 0), {255, 0, 0}, 0, "the latest content is what shows");
}

TEST_F(StaticRunTest, ARootScaledToNothingDrawsNothing) {
    // A scale of 0 leaves the run without any area to make a texture of.
    Board(Affine::Trs({0, 0, 0}, 0, {0, 0, 1}));
    renderer->Draw(list);
    ExpectNear(CanvasPixel(0, 0), {0, 0, 128}, 1, "nothing of the board");
    ExpectNear(CanvasPixel(0, -450), {255, 0, 0}, 0, "the rest drawn");
}

TEST_F(SdlRendererTest, WritesTheFrameAsAPng) {
    testing_support::TempDir dir;
    list.items.push_back(Box(-600, 300, 200, 100, Red));
    const auto file = dir.Path() / "shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(list, file));
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_TRUE(back) << IMG_GetError();
    EXPECT_EQ(back->w, 960);
    EXPECT_EQ(back->h, 540);
    // A PNG may load in another pixel layout, so it is converted before its pixels are read as
    // 32-bit values.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    // Pixel (180, 120) is the middle of the red box at canvas (-600, 300). Rows of 32-bit pixels
    // have no padding, so the width can serve as the row length.
    const Uint32 px = static_cast<Uint32*>(argb->pixels)[120 * argb->w + 180];
    EXPECT_EQ(px & 0xFFFFFF, 0xFF0000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(back);

    engine::LogCapture log;
    // The folders in this path do not exist. The failure must be returned and logged, and none of
    // it may throw.
    EXPECT_FALSE(renderer->SaveScreenshot(list, dir.Path() / "no/such/folder/shot.png"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("no/such/folder/shot.png"), std::string::npos);
}

}  // namespace

namespace {

// A cached board is copied in pieces: the opaque ones without blending, which must never take in a see-through
// pixel, and between them every visible pixel exactly once.
TEST(StaticPiecesTest, SplitIntoOpaqueAndBlendedPiecesThatCoverWhatShows) {
    using Rect = engine::StaticRuns::PixelRect;
    struct Case {
        const char* name;
        int w, h;
        // Applied in order, a later rectangle replacing the pixels of an earlier one without
        // blending. In the shadow case the board at 0 to 126 by 0 to 130 overwrites most of the
        // shadow and leaves it showing in 4 columns at the right and 10 rows at the bottom.
        std::vector<std::pair<Rect, uint32_t>> paint;  // over a transparent image
        // Keeps the split useful: calling all pieces blended would pass the other checks. The seam
        // takes rows 63 and 64 on both sides of the middle, and still half of the image has to be
        // found opaque.
        size_t minOpaqueArea;
    };
    const std::vector<Case> cases = {
        {"all opaque", 100, 70, {{{0, 0, 100, 70}, 0xFFFFFFFFu}}, 100 * 70},
        {"an opaque board on a soft shadow",
         130,
         140,
         {{{4, 10, 126, 130}, 0x40000000u}, {{0, 0, 126, 130}, 0xFFF4EBDDu}},
         64 * 96},
        {"a see-through seam across the middle",
         128,
         128,
         {{{0, 0, 128, 128}, 0xFFFFFFFFu}, {{0, 63, 128, 2}, 0xC0FFFFFFu}},
         128 * 64},
        {"nothing to show", 50, 50, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> px(static_cast<size_t>(c.w * c.h), 0);
        for (const auto& [r, colour] : c.paint)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) px[static_cast<size_t>(y * c.w + x)] = colour;
        std::vector<int> covered(px.size(), 0);
        size_t opaqueArea = 0;
        for (const auto& piece : engine::StaticRuns::Blocks(px, c.w, c.h)) {
            const Rect& r = piece.rect;
            // Fatal, because the loops below index the image with these coordinates.
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.w && r.y + r.h <= c.h) << c.name;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    ++covered[static_cast<size_t>(y * c.w + x)];
                    if (piece.opaque) {
                        // The top byte is alpha. One pixel below 255 in an opaque piece would be
                        // copied without blending and show wrong.
                        ASSERT_EQ(px[static_cast<size_t>(y * c.w + x)] >> 24, 255u) << c.name;
                    }
                }
            if (piece.opaque) opaqueArea += static_cast<size_t>(r.w * r.h);
        }
        for (size_t i = 0; i < px.size(); ++i) {
            // Two blended pieces over one pixel would blend it twice and make it too dark or too
            // dense. Fully transparent pixels may be covered once or left out.
            ASSERT_LE(covered[i], 1) << c.name << ": pieces overlap";
            if (px[i] >> 24) {
                ASSERT_EQ(covered[i], 1) << c.name << ": a visible pixel is left out";
            }
        }
        EXPECT_GE(opaqueArea, c.minOpaqueArea) << c.name;
    }
}

}  // namespace

namespace {

// Two targets fed the same frames, one redrawing only what changed and painting its backdrop straight into its
// surface, the other drawing everything through SDL: they must always show the same picture.
class PartialRedrawTest : public ::testing::Test {
protected:
    struct Target : testing_support::SoftwareTarget {
        Target(bool partial, bool direct) : SoftwareTarget(partial, true, direct) {}
    };

    static DrawItem Item(uint64_t node, float x, float y, float size, Color c, Shape s = Shape::Circle) {
        DrawItem it;
        // The node id is what lets an item be recognised from frame to frame, so the ids within
        // one list must differ.
        it.nodeId = node;
        it.world = Affine::Trs({x, y, 0}, 0, {1, 1, 1});
        it.x = it.y = -size / 2;
        it.w = it.h = size;
        it.color = c;
        it.shape = s;
        return it;
    }

    // A background, a static board of two cells, a token, a label.
    DisplayList Frame(float tokenX, Color token, const std::string& label, bool extra) {
        DisplayList l;
        // At 4000 units the rectangle reaches past the 1920 by 1080 canvas on all sides.
        l.items.push_back(Item(1, 0, 0, 4000, {0.1f, 0.2f, 0.3f, 1}, Shape::Rect));
        for (int k = 0; k < 2; ++k) {
            DrawItem cell = Item(10 + k, -200.f + 400 * k, 0, 300, {1, 1, 1, 1}, Shape::RoundRect);
            cell.radius = 30;
            // The same number has to appear in the list's cacheRoots below, which ties the two
            // cells to their root.
            cell.cacheRoot = 9;
            l.items.push_back(cell);
        }
        l.cacheRoots = {{9, Affine::Trs({0, 0, 0}, 0, {1, 1, 1})}};
        // This is item 3, after the background and the two cells. Other tests here reach for the
        // token by that index, so nothing may be put in front of it without changing them.
        l.items.push_back(Item(2, tokenX, 300, 120, token));
        DrawItem text = Item(3, 0, -400, 200, {1, 1, 1, 1});
        text.kind = DrawItem::Kind::Text;
        text.w = 800;
        text.text = label;
        text.fontSize = 60;
        l.items.push_back(text);
        if (extra) l.items.push_back(Item(4, 700, -300, 100, {1, 0, 0, 1}, Shape::Star));
        return l;
    }
};

TEST_F(PartialRedrawTest, ShowsTheSamePictureAsAWholeRedraw) {
    Target partial(true, true), whole(false, false);
    struct Step {
        const char* name;
        DisplayList list;
        bool invalidate;
    };
    const Color yellow{1, 0.8f, 0.1f, 1}, blue{0.1f, 0.5f, 0.9f, 1};
    const std::vector<Step> steps = {
        {"first frame", Frame(-600, yellow, "Yellow to play", false), false},
        {"unchanged", Frame(-600, yellow, "Yellow to play", false), false},
        {"the token moves", Frame(-300, yellow, "Yellow to play", false), false},
        {"it moves over the board", Frame(-100, yellow, "Yellow to play", false), false},
        {"it changes colour", Frame(-100, blue, "Yellow to play", false), false},
        {"the label changes", Frame(-100, blue, "Blue to play", false), false},
        {"an item appears", Frame(-100, blue, "Blue to play", true), false},
        {"and goes", Frame(-100, blue, "Blue to play", false), false},
        {"the window was uncovered", Frame(-100, blue, "Blue to play", false), true},
    };
    for (const Step& s : steps) {
        // Just the partial target is told, as the other one draws the whole frame anyway. The list
        // equals the one before it, so without this call the frame would count as unchanged.
        if (s.invalidate) partial.renderer->Invalidate();
        partial.renderer->Render(s.list);
        whole.renderer->Render(s.list);
        const auto a = partial.Pixels(), b = whole.Pixels();
        size_t differ = 0;
        // Compares whole pixels and allows no tolerance, since both targets have to agree exactly.
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0u) << s.name;
    }
    const auto stats = partial.renderer->GetStats();
    // Two steps repeat the list before them, but the last one was invalidated and must be drawn,
    // which leaves one skipped.
    EXPECT_EQ(stats.skippedFrames, 1u) << "the unchanged frame draws nothing";
    EXPECT_GE(stats.partialFrames, 3u) << "moves, colour and text changes redraw a part";
}

// Highlight rings that come and go and pieces drawn in a new order change only what they cover: each such frame
// redraws a part, and the part shows what a whole redraw shows.
TEST_F(PartialRedrawTest, ItemsComingGoingAndReorderedRedrawOnlyTheirPart) {
    Target partial(true, true), whole(false, false);
    const Color yellow{1, 0.8f, 0.1f, 1}, red{0.9f, 0.2f, 0.2f, 1}, ring{1, 1, 1, 0.5f};
    // Two overlapping tokens (nodes 2 and 6), optionally a ring under the first, in either drawing order.
    auto frame = [&](bool ring1, bool redOnTop, float farX) {
        DisplayList l = Frame(-100, yellow, "Yellow to play", false);
        // Its centre is 60 to the right of and 30 above the first token's, and both are 120
        // across. They overlap, so a change of order is visible in the picture.
        DrawItem second = Item(6, -40, 330, 120, red);
        DrawItem far = Item(7, farX, -350, 60, red);
        auto token = l.items.begin() + 3;
        if (!redOnTop) {
            // Inserting may move the vector's storage, so the iterator is taken from the result.
            // That points at the new item, and one step further is the token again.
            token = l.items.insert(token, second);
            ++token;
        }
        // The ring goes right before the token, above the second token if that one is already
        // underneath. The added 1 leads back to the token for the insertion that may follow.
        if (ring1) token = l.items.insert(token, Item(5, -100, 300, 160, ring, Shape::Ring)) + 1;
        if (redOnTop) l.items.insert(token + 1, second);
        // Placed far from the tokens, so its move in the last step changes a separate part of the
        // picture.
        l.items.push_back(far);
        return l;
    };
    struct Step {
        const char* name;
        DisplayList list;
    };
    const std::vector<Step> steps = {
        {"first frame", frame(false, true, 600)},
        {"a ring appears under the token", frame(true, true, 600)},
        {"the tokens change places in the drawing order", frame(true, false, 600)},
        {"the ring goes", frame(false, false, 600)},
        {"back, while a distant token moves", frame(false, true, 650)},
    };
    uint64_t partialBefore = 0;
    for (size_t k = 0; k < steps.size(); ++k) {
        partial.renderer->Render(steps[k].list);
        whole.renderer->Render(steps[k].list);
        EXPECT_EQ(partial.Pixels(), whole.Pixels()) << steps[k].name;
        const uint64_t now = partial.renderer->GetStats().partialFrames;
        // The first frame has nothing to compare with and is drawn whole, so counting starts with
        // the second.
        if (k > 0) {
            EXPECT_EQ(now, partialBefore + 1) << steps[k].name << ": a part, not the whole frame";
        }
        partialBefore = now;
    }
}

// While a token grows it is drawn from coarser sizes; once it holds still the picture is exactly what a fresh
// frame of the final list draws, in both the partial and the whole redraw.
TEST_F(PartialRedrawTest, AScaledItemEndsSharpOnceItHoldsStill) {
    Target partial(true, true), whole(false, false);
    const Color yellow{1, 0.8f, 0.1f, 1};
    auto sized = [&](float size) {
        DisplayList l = Frame(-600, yellow, "Yellow to play", false);
        // Position and size change together to keep the token centred while it grows.
        l.items[3].x = l.items[3].y = -size / 2;
        l.items[3].w = l.items[3].h = size;
        return l;
    };
    // Four changes of size, then 170 twice more. The repeats give both targets frames in which the
    // size stands still, which the exact comparison below needs.
    for (float size : {120.f, 131.f, 143.f, 157.f, 170.f, 170.f, 170.f}) {
        partial.renderer->Render(sized(size));
        whole.renderer->Render(sized(size));
    }
    // This target has seen no other size, so nothing left from the growing can be in its picture.
    Target fresh(false, true);
    fresh.renderer->Render(sized(170));
    const auto want = fresh.Pixels();
    EXPECT_EQ(partial.Pixels(), want);
    EXPECT_EQ(whole.Pixels(), want);
}

// Translucent things over the plain backdrop are blended onto its colour once and then copied opaque; a large
// plain rectangle is copied in bands. Either way the frame must be the one blending every time would give.
class BlendOnceTest : public SdlRendererTest {
protected:
    static constexpr uint64_t Root = 77;
    // Opaque and exactly as large as the canvas, which makes it the plain backdrop for the items
    // above it.
    static DrawItem Ground() { return Box(0, 0, 1920, 1080, {0.06f, 0.22f, 0.29f, 1}); }
    static DrawItem Rounded(float cx, float cy, float w, float h, Color c, float radius) {
        DrawItem it = Box(cx, cy, w, h, c, Shape::RoundRect);
        it.radius = radius;
        return it;
    }
    static std::vector<DrawItem> Bar() {
        // The panel covers 470 to 530 in y and the bar 460 to 540, so the panel lies on another
        // translucent item and not directly on the ground.
        return {Box(0, 500, 1920, 80, {0, 0, 0, 0.35f}), Rounded(-800, 500, 300, 60, {0.04f, 0.15f, 0.2f, 0.8f}, 10)};
    }
    // A board: a soft shadow, an opaque frame, translucent marks; a static run.
    static std::vector<DrawItem> Board(Vec3 at) {
        const Affine world = Affine::Trs(at, 0, {1, 1, 1});
        std::vector<DrawItem> run = {Rounded(0, -10, 640, 640, {0, 0, 0, 0.25f}, 40),
                                     Rounded(0, 0, 620, 620, {0.24f, 0.17f, 0.14f, 1}, 30),
                                     Box(-100, 0, 80, 80, {1, 1, 1, 0.45f}, Shape::Circle),
                                     Box(100, 0, 80, 80, {1, 0.8f, 0.1f, 0.7f}, Shape::Star)};
        for (DrawItem& it : run) {
            // Multiplying from the left moves the whole board and keeps each part's offset, such
            // as the shadow's 10 units downwards.
            it.world = world * it.world;
            it.cacheRoot = Root;
        }
        return run;
    }
    DisplayList Scene(const std::vector<std::vector<DrawItem>>& groups, Vec3 boardAt = {0, 0, 0}) {
        DisplayList l;
        l.items.push_back(Ground());
        for (const auto& g : groups) l.items.insert(l.items.end(), g.begin(), g.end());
        // The root's position is given apart from the items, so boardAt has to be the same point
        // that was passed to Board.
        l.cacheRoots = {{Root, Affine::Trs(boardAt, 0, {1, 1, 1})}};
        return l;
    }
    // What shows, without the alpha the target keeps (a window has none).
    std::vector<Uint32> Shown() {
        std::vector<Uint32> px(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), surface->w * 4);
        for (Uint32& p : px) p &= 0x00FFFFFFu;
        return px;
    }
    std::vector<Uint32> DrawnFresh(const DisplayList& l) {
        // A new target has no textures from earlier frames. It also replaces the renderer and
        // surface, so pixels or byte counts wanted from the old one must be taken before this
        // call.
        Make(960, 540, engine::FontFinder::Find());
        renderer->Draw(l);
        renderer->Draw(l);  // the second frame uses what the first one made
        return Shown();
    }
    static size_t Differ(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        // Pictures of different sizes start with a count above zero, so they cannot pass as equal
        // even where their common part matches.
        size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
        return n;
    }
};

TEST_F(BlendOnceTest, ThingsOverThePlainBackdropLookAsIfBlendedEveryFrame) {
    struct Case {
        const char* name;
        std::vector<std::vector<DrawItem>> groups;
    };
    const std::vector<Case> cases = {
        {"a translucent bar", {{Box(0, 500, 1920, 80, {0, 0, 0, 0.35f})}}},
        {"a rounded panel", {{Rounded(-700, 300, 400, 220, {0.04f, 0.15f, 0.2f, 0.5f}, 12)}}},
        {"a panel on the bar", {Bar()}},
        {"a board with a soft shadow", {Board({0, 0, 0})}},
        {"all of them", {Board({0, -20, 0}), Bar(), {Rounded(-700, 0, 400, 220, {0.04f, 0.15f, 0.2f, 0.5f}, 12)}}},
    };
    for (const Case& c : cases) {
        const DisplayList fast = Scene(c.groups);
        // Anything under them, even an invisible item, makes them blend the usual way; a run's parts are then
        // drawn one by one.
        DisplayList usual = fast;
        // Goes in at index 1, over the ground and under everything else. At alpha 0 it changes no
        // pixel, yet the items above no longer lie straight on the backdrop.
        usual.items.insert(usual.items.begin() + 1, Box(0, 0, 1920, 1080, {0, 0, 0, 0}));
        for (DrawItem& it : usual.items) it.cacheRoot = 0;
        const auto want = DrawnFresh(usual);
        // Read now because drawing the next list builds a new renderer. It is the amount the usual
        // way needs and the figure the quick way has to exceed.
        const size_t plainBytes = renderer->Textures().TextureBytes();
        const auto got = DrawnFresh(fast);
        EXPECT_EQ(Differ(got, want), 0u) << c.name;
        // A group that starts with the board is left out of this check, since a static run keeps
        // no textures for its parts.
        if (c.groups.front().front().cacheRoot == 0) {
            EXPECT_GT(renderer->Textures().TextureBytes(), plainBytes) << c.name << ": not drawn the quick way";
        }
    }
}

TEST_F(BlendOnceTest, TheBackdropShowsEverywhereAnOpaqueBoardDoesNotCover) {
    for (const Vec3 at : {Vec3{0, 0, 0}, Vec3{300, -40, 0}}) {
        const DisplayList l = Scene({Board(at)}, at);
        const auto want = DrawnFresh(l);
        // Whatever the target held before must not show through where the backdrop was left unpainted.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));
        // Drawn by the renderer that has already shown this list, so its textures are reused while
        // the surface beneath holds the wrong colour.
        renderer->Draw(l);
        EXPECT_EQ(Differ(Shown(), want), 0u) << "board at " << at.x;
        // The board moved: the part it left is painted again.
        const DisplayList moved = Scene({Board({at.x + 200, at.y, 0})}, {at.x + 200, at.y, 0});
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));
        renderer->Draw(moved);
        // Saved first, because making the reference picture replaces the surface these pixels are
        // on.
        const auto got = Shown();
        EXPECT_EQ(Differ(got, DrawnFresh(moved)), 0u) << "board moved from " << at.x;
    }
}

TEST_F(BlendOnceTest, AStaticRunKeepsNoCopiesOfItsParts) {
    // A single frame is enough here: the run is drawn into its texture and the copies of its parts
    // are gone by the end of it.
    renderer->Draw(Scene({Board({0, 0, 0})}));
    EXPECT_EQ(renderer->GetStats().cacheRedraws, 1u);
    EXPECT_EQ(renderer->Textures().TextureBytes(), 0u) << "the run's texture holds the picture; its parts go";
}

TEST_F(BlendOnceTest, ADimmedScreenIsCopiedInBandsWithTheSamePixels) {
    const DrawItem mark = Box(0, 0, 500, 500, {1, 0, 0, 1}, Shape::Circle);
    std::vector<DrawItem> quarters;  // each small enough to be drawn whole
    // Centres at 405, 135, -135 and -405 with a height of 270 cover the 1080 units with no gap or
    // overlap. On this target each is 135 whole rows, so no edge falls inside a pixel and darkens
    // twice.
    for (int k = 0; k < 4; ++k) quarters.push_back(Box(0, 405 - 270.f * k, 1920, 270, {0, 0, 0, 0.5f}));
    const auto want = DrawnFresh(Scene({{mark}, quarters}));
    // Drawn after the reference, so the byte count below belongs to the renderer that dimmed the
    // screen with one rectangle.
    const auto got = DrawnFresh(Scene({{mark, Box(0, 0, 1920, 1080, {0, 0, 0, 0.5f})}}));
    EXPECT_EQ(Differ(got, want), 0u);
    // A screenful is 960 * 540 * 4, or 2,073,600 bytes, and the textures must stay under half of
    // that.
    EXPECT_LT(renderer->Textures().TextureBytes(), 960u * 540 * 4 / 2) << "a band, not a screenful";
}

}  // namespace
