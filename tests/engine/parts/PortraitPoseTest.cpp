/*
 * Turns the engine's canvas between wide and upright and checks what the UIScaler, anchored rects
 * and PortraitPose parts make of it. The fixture builds a canvas with a bar anchored to the top
 * and a posed board while the screen is wide. The tests then call SetCanvasSize and read sizes,
 * places, scales and active flags straight afterwards, so the change has to reach the nodes within
 * that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/PortraitPose.hpp"
#include "engine/parts/UIScaler.hpp"
#include "support/TestEngine.hpp"

// The screen turning under a laid-out canvas: the root takes the upright shape, what hangs from an edge follows
// it, posed nodes take their upright place and get their wide one back.

using namespace engine;
using testing_support::TestEngine;

namespace {

void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Drops z, which these tests do not look at.
Vec2 Local(const Node* n) {
    return {n->LocalPosition().x, n->LocalPosition().y};
}

// The members point to nodes and parts owned by the scene inside `engine`, so they are valid only
// while that engine lives.
class TurningCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine->CurrentScene().CreateRoot("Canvas");
        auto s = std::make_unique<UIScaler>();
        // Only the upright resolution is set. The wide one stays at the scaler's default of 1920 x
        // 1080, which the tests rely on.
        s->portraitResolution = {1080, 1920};
        canvas->AttachComponent(std::move(s), true);
        // Hangs 60 below the top edge.
        top = canvas->AddChild("Bar")->AddComponent<LayoutRect>();
        // Both anchors sit at the middle of the top edge, so the bar's y is half the root's height
        // minus 60.
        top->anchorMin = top->anchorMax = {0.5f, 1};
        top->size = {200, 100};
        top->SetAnchoredPosition({0, -60});
        // Centred, moved and grown upright.
        posed = canvas->AddChild("Board");
        // The ordinary position and scale are the wide ones. They are set before the pose is
        // attached, and the pose holds only the upright values.
        posed->AddComponent<LayoutRect>()->SetAnchoredPosition({300, 0});
        posed->SetLocalScale({1.5f, 1.5f, 1});
        auto pose = std::make_unique<PortraitPose>();
        pose->position = {0, -100};
        pose->scale = {2, 2};
        posed->AttachComponent(std::move(pose), true);
    }
    TestEngine engine;
    Node* canvas = nullptr;
    LayoutRect* top = nullptr;
    Node* posed = nullptr;
};

TEST_F(TurningCanvas, EdgesAndPosesFollowTheScreenBothWays) {
    ExpectVec(LayoutRect::SizeOf(canvas), {1920, 1080}, "wide root");
    // Half of 1080 is 540, and 60 below that is 480.
    ExpectVec(Local(top->GetNode()), {0, 480}, "bar below the wide top");
    ExpectVec(Local(posed), {300, 0}, "wide board");

    engine->SetCanvasSize({1080, 2398});
    // The width fits 1080 at a scale of 1, while the height would allow 2398 / 1920, about 1.25.
    // The smaller scale is used, and the root grows to 2398 to fill the rest, which puts its top
    // edge at 1199.
    ExpectVec(LayoutRect::SizeOf(canvas), {1080, 2398}, "upright root, as tall as the canvas");
    EXPECT_FLOAT_EQ(canvas->LocalScale().x, 1);
    ExpectVec(Local(top->GetNode()), {0, 1199 - 60}, "bar below the upright top");
    ExpectVec(Local(posed), {0, -100}, "upright board");
    EXPECT_FLOAT_EQ(posed->LocalScale().x, 2);

    engine->SetCanvasSize({1080, 1920});  // taller or shorter, still upright
    ExpectVec(Local(top->GetNode()), {0, 960 - 60}, "bar follows the top");
    ExpectVec(Local(posed), {0, -100}, "board stays");

    engine->SetCanvasSize({1920, 1080});
    ExpectVec(Local(top->GetNode()), {0, 480}, "bar back below the wide top");
    // The upright pose had overwritten the node's place and scale, so the wide values must have
    // been kept elsewhere to come back.
    ExpectVec(Local(posed), {300, 0}, "wide board again");
    EXPECT_FLOAT_EQ(posed->LocalScale().x, 1.5f);
}

TEST_F(TurningCanvas, ANodeMadeWhileUprightTakesItsPoseAtOnceAndKeepsItsWideOne) {
    engine->SetCanvasSize({1080, 1920});
    Node* late = canvas->AddChild("Late");
    // The wide place goes in before the pose is attached. The pose takes over at once on an
    // upright screen, so this is the last moment at which the node still shows its wide position.
    late->AddComponent<LayoutRect>()->SetAnchoredPosition({-400, 50});
    auto pose = std::make_unique<PortraitPose>();
    pose->position = {0, 700};
    late->AttachComponent(std::move(pose), true);
    ExpectVec(Local(late), {0, 700}, "made upright");
    engine->SetCanvasSize({1920, 1080});
    ExpectVec(Local(late), {-400, 50}, "the template's wide place");
}

TEST_F(TurningCanvas, LinesMadeForOneShapeShowOnlyInIt) {
    struct Case {
        bool activeInTemplate;
        int shown;
        bool wide, upright;
    };
    // A `shown` of 0 means wide only, 1 means upright only, and -1 leaves the active flag as the
    // template set it.
    const Case cases[] = {
        {true, 0, true, false},   // the long wide line gives way upright
        {false, 1, false, true},  // a short upright line, hidden while wide
        {true, -1, true, true},   // no say: as the template has it
        {false, -1, false, false},
    };
    for (const Case& c : cases) {
        // The line gets no LayoutRect, so the pose has to work on a plain node too.
        Node* line = canvas->AddChild("Line");
        line->SetActive(c.activeInTemplate);
        auto pose = std::make_unique<PortraitPose>();
        pose->shown = c.shown;
        line->AttachComponent(std::move(pose), true);
        const std::string what = "shown " + std::to_string(c.shown) + (c.activeInTemplate ? ", active" : ", inactive");
        // Checked before the first turn: attaching the part must already give the right state for
        // a wide screen.
        EXPECT_EQ(line->ActiveSelf(), c.wide) << what << ", wide";
        engine->SetCanvasSize({1080, 2398});
        EXPECT_EQ(line->ActiveSelf(), c.upright) << what << ", upright";
        // Turning back tests the return and also leaves the screen wide for the next case.
        engine->SetCanvasSize({1920, 1080});
        EXPECT_EQ(line->ActiveSelf(), c.wide) << what << ", wide again";
        Node::Destroy(line, true);
    }
}

}  // namespace
