#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/effects/BgAdapt.hpp"
#include "core/effects/CanvasAdapter.hpp"
#include "core/effects/ClipFade.hpp"
#include "core/effects/EffectsRegistry.hpp"
#include "core/effects/HermiteLine.hpp"
#include "core/effects/Rotator.hpp"
#include "core/effects/TextureCycler.hpp"
#include "engine/parts/Camera.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Template.hpp"
#include "engine/parts/UIScaler.hpp"
#include "support/TestEngine.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class EffectsTest : public ::testing::Test {
protected:
    testing_support::TestEngine engine;
    engine::Scene& Scene() { return engine->CurrentScene(); }
};

// ---------------------------------------------------------------- HermiteLine

class HermiteLineTest : public EffectsTest {
protected:
    void SetUp() override {
        node = Scene().CreateRoot("Line");
        line = node->AddComponent<engine::LineRenderer>();
    }
    core::HermiteLine* Make() {
        // Fields are set before creation, as a template does.
        auto c = std::make_unique<core::HermiteLine>();
        c->lineRenderer = line;
        return static_cast<core::HermiteLine*>(node->AttachComponent(std::move(c), true));
    }
    engine::Node* node = nullptr;
    engine::LineRenderer* line = nullptr;
};

TEST_F(HermiteLineTest, BuildCurveGives201SamplesPerSegmentAndTheLastPoint) {
    struct Case {
        const char* name;
        size_t controlPoints;
        size_t expected;
    };
    const Case cases[] = {{"none", 0, 0}, {"one", 1, 0}, {"two", 2, 202}, {"three", 3, 403}, {"five", 5, 805}};
    core::HermiteLine* h = Make();
    for (const Case& c : cases) {
        std::vector<Vec3> pts;
        for (size_t i = 0; i < c.controlPoints; ++i) pts.push_back({100.0f * i, 40.0f * (i % 2), 0});
        const auto curve = h->BuildCurve(pts);
        EXPECT_EQ(curve.size(), c.expected) << c.name;
        if (!pts.empty() && !curve.empty()) {
            ExpectNear(curve.front(), pts.front());
            ExpectNear(curve.back(), pts.back());
        }
    }
}

TEST_F(HermiteLineTest, TwoPointsRunFromTheFirstTowardsTheSecond) {
    core::HermiteLine* h = Make();
    const auto curve = h->BuildCurve({{0, 0, 0}, {300, 300, 0}});
    ASSERT_EQ(curve.size(), 202u);
    ExpectNear(curve[0], {0, 0, 0});
    // The last sample is taken at t just below 1, then the end point itself follows.
    EXPECT_LT(curve[200].x, 300.0f);
    EXPECT_NEAR(curve[200].x, 300.0f, 0.01f);
    ExpectNear(curve[201], {300, 300, 0});
    for (size_t k = 1; k < curve.size(); ++k) EXPECT_GE(curve[k].x, curve[k - 1].x) << k;
}

TEST_F(HermiteLineTest, CollinearEvenPointsStayOnTheirLine) {
    core::HermiteLine* h = Make();
    const auto curve = h->BuildCurve({{0, 0, 0}, {100, 50, 0}, {200, 100, 0}});
    ASSERT_EQ(curve.size(), 403u);
    for (const Vec3& p : curve) EXPECT_NEAR(p.y, p.x * 0.5f, 1e-3f);
}

TEST_F(HermiteLineTest, EvaluateHermiteIsCatmullRom) {
    const Vec3 p0{0, 0, 0}, p1{10, 0, 0}, p2{20, 10, 0}, p3{30, 10, 0};
    ExpectNear(core::HermiteLine::EvaluateHermite(p0, p1, p2, p3, 0), p1);
    ExpectNear(core::HermiteLine::EvaluateHermite(p0, p1, p2, p3, 1), p2);
    // Midpoint of a Catmull-Rom segment: (-p0 + 9 p1 + 9 p2 - p3) / 16.
    ExpectNear(core::HermiteLine::EvaluateHermite(p0, p1, p2, p3, 0.5f), {15, 5, 0});
}

TEST_F(HermiteLineTest, CurveIsInWorldSpace) {
    node->SetLocalPosition({10, 20, 0});
    node->SetLocalScale({2, 2, 1});
    core::HermiteLine* h = Make();
    const auto curve = h->BuildCurve({{0, 0, 0}, {5, 5, 0}});
    ExpectNear(curve.front(), {10, 20, 0});
    ExpectNear(curve.back(), {20, 30, 0});
}

TEST_F(HermiteLineTest, CreationAndDrawingSetMaterialAndWidths) {
    core::HermiteLine* h = Make();
    ASSERT_TRUE(line->material);
    EXPECT_EQ(line->material->shader, "Sprites/Default");
    EXPECT_FLOAT_EQ(line->startWidth, 0.07f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.07f);
    h->DrawLine();
    EXPECT_EQ(line->PositionCount(), 202);
    EXPECT_EQ(h->linePoints.size(), 202u);
    EXPECT_FLOAT_EQ(line->startWidth, 5);
    EXPECT_FLOAT_EQ(line->endWidth, 5);
    ExpectNear(line->GetPosition(201), {300, 300, 0});
}

TEST_F(HermiteLineTest, EditingPointsRedrawsOnlyWhenSomethingChanged) {
    core::HermiteLine* h = Make();
    h->DrawLine();
    line->SetPositionCount(7);  // a marker: a redraw would replace it

    h->RemovePoint(2);  // equal to the number of points
    h->RemovePoint(-1);
    EXPECT_EQ(h->points.size(), 2u);
    EXPECT_EQ(line->PositionCount(), 7);

    h->InsertMidpoint(0);
    ASSERT_EQ(h->points.size(), 3u);
    ExpectNear(h->points[1], {150, 150, 0});
    EXPECT_EQ(line->PositionCount(), 403);

    line->SetPositionCount(7);
    h->InsertMidpoint(2);  // no point after the last one
    EXPECT_EQ(h->points.size(), 3u);
    EXPECT_EQ(line->PositionCount(), 7);

    h->AddPoint();
    ASSERT_EQ(h->points.size(), 4u);
    ExpectNear(h->points[3], {350, 350, 0});
    EXPECT_EQ(line->PositionCount(), 604);

    h->RemovePoint(0);
    EXPECT_EQ(h->points.size(), 3u);
    ExpectNear(h->points[0], {150, 150, 0});
}

TEST_F(HermiteLineTest, EmptyPointsDrawAnEmptyLine) {
    core::HermiteLine* h = Make();
    h->ClearPoints();
    EXPECT_TRUE(h->points.empty());
    EXPECT_EQ(line->PositionCount(), 0);
    line->SetPositionCount(3);
    h->RemoveLastPoint();
    EXPECT_TRUE(h->points.empty());
    EXPECT_EQ(line->PositionCount(), 0);  // redrawn although nothing was removed
    h->AddPoint();
    ASSERT_EQ(h->points.size(), 1u);
    ExpectNear(h->points[0], {50, 50, 0});
}

TEST_F(HermiteLineTest, RevealDrawsTheCurveProgressively) {
    core::HermiteLine* h = Make();
    h->ResetReveal();  // nothing computed yet
    EXPECT_EQ(line->PositionCount(), 0);

    h->ComputeLinePoints();
    EXPECT_EQ(line->PositionCount(), 0);  // computed, not drawn
    h->ResetReveal();
    ASSERT_EQ(line->PositionCount(), 1);
    ExpectNear(line->GetPosition(0), h->linePoints[0]);
    for (int k = 1; k <= 3; ++k) h->RevealPosition(k);
    ASSERT_EQ(line->PositionCount(), 4);
    ExpectNear(line->GetPosition(3), h->linePoints[3]);
    h->RevealPosition(5000);  // past the curve
    EXPECT_EQ(line->PositionCount(), 4);
    h->HideLine();
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(HermiteLineTest, ResetRectCollapsesTheRectangle) {
    auto* rect = node->AddComponent<engine::LayoutRect>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->size = {20, 30};
    core::HermiteLine* h = Make();
    h->ResetRect();
    EXPECT_EQ(node->Name(), "HermiteLine");
    EXPECT_EQ(rect->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (Vec2{0, 0}));
    EXPECT_EQ(rect->Size(), (Vec2{0, 0}));
}

TEST_F(HermiteLineTest, WithoutALineRendererNothingIsDrawn) {
    auto* h = Scene().CreateRoot("Bare")->AddComponent<core::HermiteLine>();
    h->DrawLine();
    EXPECT_TRUE(h->linePoints.empty());
    h->ComputeLinePoints();
    EXPECT_EQ(h->linePoints.size(), 202u);
    h->ResetReveal();
    h->RevealPosition(1);
    h->HideLine();
}

// ---------------------------------------------------------------- ClipFade

TEST_F(EffectsTest, ClipFadeSweepsAndStartsOver) {
    engine::Node* n = Scene().CreateRoot("Fade");
    auto* img = n->AddComponent<engine::Image>();
    auto* fade = n->AddComponent<core::ClipFade>();
    fade->image = img;
    fade->from = 2;
    fade->to = 4;
    fade->speed = 2;           // a full sweep in 0.5 s
    engine.Frames(1, 0.125f);  // first frame: takes the material, then the sweep begins
    ASSERT_TRUE(fade->material);
    EXPECT_EQ(img->material, fade->material);
    EXPECT_FLOAT_EQ(fade->progress, 0.25f);
    EXPECT_FLOAT_EQ(fade->material->floats.at("_Clip"), 2.5f);
    engine.Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(fade->material->floats.at("_Clip"), 3.5f);
    engine.Frames(2, 0.125f);  // 1.0 stays, 1.25 wraps to 0: never runs back
    EXPECT_FLOAT_EQ(fade->progress, 0);
    EXPECT_FLOAT_EQ(fade->material->floats.at("_Clip"), 2);
}

TEST_F(EffectsTest, ClipFadeWithNegativeSpeedHoldsStill) {
    engine::Node* n = Scene().CreateRoot("Fade");
    auto* img = n->AddComponent<engine::Image>();
    auto* fade = n->AddComponent<core::ClipFade>();
    fade->image = img;
    fade->to = 10;
    engine.Frames(2, 0.25f);
    const float held = fade->material->floats.at("_Clip");
    EXPECT_FLOAT_EQ(held, 5);
    fade->speed = -1;
    engine.Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(fade->speed, 0);
    EXPECT_FLOAT_EQ(fade->material->floats.at("_Clip"), held);
}

TEST_F(EffectsTest, ClipFadeKeepsOtherImagesMaterialUntouched) {
    auto shared = std::make_shared<engine::Material>();
    shared->shader = "Custom";
    engine::Node* a = Scene().CreateRoot("A");
    auto* imgA = a->AddComponent<engine::Image>();
    imgA->material = shared;
    engine::Node* b = Scene().CreateRoot("B");
    auto* imgB = b->AddComponent<engine::Image>();
    imgB->material = shared;
    auto* fade = a->AddComponent<core::ClipFade>();
    fade->image = imgA;
    fade->to = 1;
    engine.Frames(2, 0.25f);
    EXPECT_EQ(fade->material->shader, "Custom");
    EXPECT_EQ(imgB->material, shared);
    EXPECT_EQ(shared->floats.count("_Clip"), 0u);
}

// ---------------------------------------------------------------- TextureCycler

TEST_F(EffectsTest, TextureCyclerFlipsTenTimesASecondInOrder) {
    std::vector<std::shared_ptr<const engine::SpriteAsset>> textures;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<engine::SpriteAsset>();
        s->path = "Noise/" + std::to_string(i);
        textures.push_back(s);
    }
    engine::Node* n = Scene().CreateRoot("Cycler");
    n->AddComponent<engine::Image>();
    auto* cycler = n->AddComponent<core::TextureCycler>();
    cycler->textures = textures;

    engine::LogCapture log;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 11; ++frame) {  // 0.05 s frames: flips at 0, 0.1, ... 0.5
        engine.Frames(1, 0.05f);
        if (frame % 2 == 0) {
            ASSERT_TRUE(cycler->material);
            shown.push_back(cycler->material->textures.at("_NoiseTex")->path);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Noise/0", "Noise/1", "Noise/2", "Noise/0", "Noise/1", "Noise/2"}));
    std::vector<std::string> lines;
    for (const auto& l : log.Lines())
        if (l.text.rfind("index:", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"index:0", "index:1", "index:2", "index:0", "index:1", "index:2"}));
}

TEST_F(EffectsTest, TextureCyclerWithoutTexturesOrImageDoesNotFail) {
    engine::LogCapture log;
    engine::Node* a = Scene().CreateRoot("NoTextures");
    a->AddComponent<engine::Image>();
    auto* empty = a->AddComponent<core::TextureCycler>();
    engine::Node* b = Scene().CreateRoot("NoImage");
    auto* noImage = b->AddComponent<core::TextureCycler>();
    noImage->textures.push_back(std::make_shared<engine::SpriteAsset>());
    engine.Frames(5, 0.1f);
    EXPECT_EQ(empty->index, 0);
    EXPECT_FALSE(noImage->material);
    EXPECT_TRUE(log.Contains("TextureCycler on \"NoTextures\": no textures to cycle"));
    EXPECT_TRUE(log.Contains("TextureCycler on \"NoImage\": no image to cycle"));
}

// ---------------------------------------------------------------- Rotator

TEST_F(EffectsTest, RotatorTurnsClockwiseOnTheGameClock) {
    engine::Node* n = Scene().CreateRoot("Spin");
    auto* r = n->AddComponent<core::Rotator>();
    r->rotationSpeed = 90;
    engine.Frames(1, 0.5f);  // the first frame starts it
    engine.Frames(2, 0.5f);
    EXPECT_FLOAT_EQ(n->LocalRotation(), -135);  // counter-clockwise is positive
    engine->SetTimeScale(0);
    engine.Frames(3, 0.5f);
    EXPECT_FLOAT_EQ(n->LocalRotation(), -135);
}

// ---------------------------------------------------------------- BgAdapt

TEST(BgAdaptFit, CoversTheCanvasKeepingTheAspect) {
    using core::AdaptType;
    struct Case {
        const char* name;
        AdaptType mode;
        Vec2 canvas, texture;
        std::optional<Vec2> expected;
    };
    const Case cases[] = {
        {"auto, wide texture", AdaptType::Auto, {1000, 1000}, {2000, 1000}, Vec2{2000, 1000}},
        {"auto, tall texture", AdaptType::Auto, {1000, 1000}, {1000, 2000}, Vec2{1000, 2000}},
        {"auto, same aspect takes the width", AdaptType::Auto, {1920, 1080}, {960, 540}, Vec2{1920, 1080}},
        {"auto, landscape canvas", AdaptType::Auto, {1920, 1080}, {1000, 1000}, Vec2{1920, 1920}},
        {"fixed width", AdaptType::FixedWidth, {1000, 1000}, {2000, 1000}, Vec2{1000, 500}},
        {"fixed height", AdaptType::FixedHeight, {1000, 1000}, {1000, 2000}, Vec2{500, 1000}},
        {"texture without pixels", AdaptType::Auto, {1000, 1000}, {0, 0}, std::nullopt},
        {"canvas without area", AdaptType::FixedHeight, {1000, 0}, {10, 10}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = core::BgAdapt::FitSize(c.mode, c.canvas, c.texture);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_FLOAT_EQ(got->x, c.expected->x) << c.name;
            EXPECT_FLOAT_EQ(got->y, c.expected->y) << c.name;
        }
    }
}

class BgAdaptTest : public EffectsTest {
protected:
    engine::Node* MakeCanvas(const char* name, Vec2 size) {
        engine::Node* c = Scene().CreateRoot(name);
        c->AddComponent<engine::LayoutRect>()->size = size;
        return c;
    }
    engine::Node* MakeBackground(engine::Node* parent, int tw, int th) {
        engine::Node* bg = parent ? parent->AddChild("Bg") : Scene().CreateRoot("Bg");
        bg->AddComponent<engine::LayoutRect>();
        auto sprite = std::make_shared<engine::SpriteAsset>();
        sprite->width = tw;
        sprite->height = th;
        sprite->path = "Textures/bg";
        bg->AddComponent<engine::Image>()->sprite = sprite;
        return bg;
    }
    static Vec2 SizeOf(engine::Node* n) { return n->GetComponent<engine::LayoutRect>()->Size(); }
};

TEST_F(BgAdaptTest, AdaptsWhenCreatedToTheCanvas) {
    engine::Node* canvas = MakeCanvas("Canvas", {1000, 1000});
    engine::Node* bg = MakeBackground(canvas, 2000, 1000);
    bg->AddComponent<core::BgAdapt>();
    EXPECT_EQ(SizeOf(bg), (Vec2{2000, 1000}));
}

TEST_F(BgAdaptTest, FallsBackToTheEnvironmentCanvas) {
    MakeCanvas("Canvas(Environment)", {1000, 1000});
    engine::Node* bg = MakeBackground(nullptr, 1000, 2000);
    bg->AddComponent<core::BgAdapt>();
    EXPECT_EQ(SizeOf(bg), (Vec2{1000, 2000}));
}

TEST_F(BgAdaptTest, WithoutACanvasOrSpriteNothingChanges) {
    engine::Node* bg = MakeBackground(nullptr, 2000, 1000);
    bg->AddComponent<core::BgAdapt>();
    EXPECT_EQ(SizeOf(bg), (Vec2{100, 100}));

    MakeCanvas("Canvas", {1000, 1000});
    engine::Node* plain = Scene().CreateRoot("Plain");
    plain->AddComponent<engine::LayoutRect>();
    plain->AddComponent<engine::Image>();
    engine::LogCapture log;
    plain->AddComponent<core::BgAdapt>();
    EXPECT_EQ(SizeOf(plain), (Vec2{100, 100}));
    EXPECT_TRUE(log.Contains("BgAdapt on \"Plain\": needs an image with a sprite and a layout rectangle"));
}

TEST_F(BgAdaptTest, ChangingTheModeWaitsForTheNextAdapt) {
    engine::Node* canvas = MakeCanvas("Canvas", {1000, 1000});
    engine::Node* bg = MakeBackground(canvas, 2000, 1000);
    auto* adapt = bg->AddComponent<core::BgAdapt>();
    adapt->SetAdaptType(core::AdaptType::FixedWidth);
    EXPECT_EQ(adapt->adaptType(), core::AdaptType::FixedWidth);
    EXPECT_EQ(SizeOf(bg), (Vec2{2000, 1000}));
    adapt->Adapt();
    EXPECT_EQ(SizeOf(bg), (Vec2{1000, 500}));
}

// ---------------------------------------------------------------- CanvasAdapter

TEST_F(EffectsTest, CanvasAdapterComputesFromFixedValuesAndTheCamera) {
    struct Case {
        const char* name;
        bool fixWidth, fixHeight;
        float percentW, percentH;
        Vec2 expected;
    };
    const Case cases[] = {
        {"defaults", false, true, 100, 100, {1080, 2436}},
        {"both fixed", true, true, 100, 100, {1125, 2436}},
        {"camera only", false, false, 100, 100, {1080, 2400}},
        {"half of each", false, true, 50, 50, {540, 1218}},
    };
    engine::Node* n = Scene().CreateRoot("Adapter");
    auto* camera = n->AddComponent<engine::Camera>();
    camera->pixelWidth = 1080;
    camera->pixelHeight = 2400;
    for (const Case& c : cases) {
        auto* a = n->AddComponent<core::CanvasAdapter>();
        a->targetCamera = camera;
        a->isFixWidth = c.fixWidth;
        a->isFixHeight = c.fixHeight;
        a->percentWidthValue = c.percentW;
        a->percentHeightValue = c.percentH;
        ASSERT_TRUE(a->ComputeResolution()) << c.name;
        EXPECT_FLOAT_EQ(a->resolution.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(a->resolution.y, c.expected.y) << c.name;
    }
}

TEST_F(EffectsTest, CanvasAdapterLogsAndAppliesTheResolution) {
    engine::Node* n = Scene().CreateRoot("Adapter");
    auto* camera = n->AddComponent<engine::Camera>();
    camera->pixelWidth = 1080;
    camera->pixelHeight = 2400;
    auto* scaler = Scene().CreateRoot("Canvas")->AddComponent<engine::UIScaler>();
    auto* a = n->AddComponent<core::CanvasAdapter>();
    engine::LogCapture log;

    EXPECT_FALSE(a->ComputeResolution());  // the camera is not bound yet
    EXPECT_EQ(a->resolution, (Vec2{0, 0}));
    EXPECT_FALSE(a->ApplyResolution());

    a->targetCamera = camera;
    a->canvasScaler = scaler;
    ASSERT_TRUE(a->ComputeResolution());
    EXPECT_TRUE(log.Contains("resolution:(1080.00, 2436.00)"));
    ASSERT_TRUE(a->ApplyResolution());
    EXPECT_EQ(scaler->referenceResolution, (Vec2{1080, 2436}));
}

// ---------------------------------------------------------------- templates

TEST_F(EffectsTest, EveryEffectCanBeWrittenInATemplate) {
    engine::RegisterEngineComponents();
    core::RegisterEffectComponents();
    core::RegisterEffectComponents();  // twice is harmless
    const char* text = R"({
      "name": "Fx",
      "rect": {"size": [400, 300]},
      "components": [
        {"type": "Image"},
        {"type": "LineRenderer"},
        {"type": "Camera"},
        {"type": "UIScaler"},
        {"type": "HermiteLine", "lineRenderer": {"ref": ""}, "points": [[0, 0], [10, 0], [20, 5]]},
        {"type": "ClipFade", "image": {"ref": ""}, "from": 1, "to": 3, "speed": 0.5},
        {"type": "TextureCycler", "textures": ["Textures/none"], "index": 0},
        {"type": "Rotator", "rotationSpeed": 12},
        {"type": "BgAdapt", "adaptType": "FixedHeight"},
        {"type": "CanvasAdapter", "isFixWidth": true, "fixedWidth": 800, "percentHeightValue": 50,
         "targetCamera": {"ref": ""}, "canvasScaler": {"ref": ""}}
      ]
    })";
    std::string error;
    auto tpl = engine::ParseTemplate(text, "Fx.json", &error);
    ASSERT_TRUE(tpl) << error;
    engine::LogCapture log;
    engine::Node* n = engine::Instantiate(*tpl, nullptr, &error);
    ASSERT_TRUE(n) << error;
    auto* line = n->GetComponent<core::HermiteLine>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->points.size(), 3u);
    EXPECT_TRUE(line->lineRenderer);
    auto* fade = n->GetComponent<core::ClipFade>();
    EXPECT_FLOAT_EQ(fade->to, 3);
    EXPECT_FLOAT_EQ(n->GetComponent<core::Rotator>()->rotationSpeed, 12);
    EXPECT_EQ(n->GetComponent<core::BgAdapt>()->adaptType(), core::AdaptType::FixedHeight);
    EXPECT_TRUE(n->GetComponent<core::TextureCycler>()->textures.empty());  // the missing sprite is left out
    auto* adapter = n->GetComponent<core::CanvasAdapter>();
    ASSERT_TRUE(adapter->ComputeResolution());
    EXPECT_EQ(adapter->resolution, (Vec2{800, 1218}));
}

TEST_F(EffectsTest, AnUnknownAdaptModeIsAClearTemplateError) {
    core::RegisterEffectComponents();
    auto tpl = engine::ParseTemplate(R"({"name": "Bg", "components": [{"type": "BgAdapt", "adaptType": "Stretch"}]})",
                                     "Bg.json", nullptr);
    ASSERT_TRUE(tpl);
    std::string error;
    EXPECT_EQ(engine::Instantiate(*tpl, nullptr, &error), nullptr);
    EXPECT_NE(error.find("Bg.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Stretch"), std::string::npos) << error;
    EXPECT_TRUE(Scene().Roots().empty());
}

}  // namespace
