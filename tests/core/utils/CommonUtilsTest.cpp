/*
 * Covers the shared helpers for thinning paths, reading host strings, greying images, clearing
 * children and converting world points. The fixture puts a fake bridge into a test engine and
 * captures the log, so host answers are scripted and both results and messages can be checked.
 * Greying goes through ResLoader: the first call stays pending until FinishLoads, later ones use
 * the cached material. That cache is static, so it is cleared around each test that may fill it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CoreFixture.hpp"
#include "core/utils/CommonUtils.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/platform/Bridge.hpp"
#include "engine/parts/Image.hpp"
#include "engine/base/Log.hpp"

using core::CommonUtils;
using engine::Vec3;

namespace {

TEST(SubsamplePathTest, KeepsEveryStepThenTheLastPointThenTheEnd) {
    // Each point's x equals its index, so the x values alone tell which points were kept.
    std::vector<Vec3> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({static_cast<float>(i), 0, 0});
    const std::vector<Vec3> one{{5, 5, 0}};
    auto xs = [](const std::vector<Vec3>& v) {
        std::vector<float> out;
        for (auto p : v) out.push_back(p.x);
        return out;
    };
    // Over indices 0 to 9, step 3 lands on 9 itself and adds nothing, while step 4 stops at 8 and
    // then appends 9. The end point is compared with a tolerance: (9, 0.000001, 0) counts as the
    // last point and is dropped, (20, 0, 0) is added. A null list gives an empty path even when an
    // end is given, and step 0 behaves like step 1.
    struct Case {
        const char* name;
        const std::vector<Vec3>* points;
        int step;
        std::optional<Vec3> end;
        std::vector<float> expectedX;
    } cases[] = {
        {"step 3 ends on the last point", &ten, 3, std::nullopt, {0, 3, 6, 9}},
        {"step 4 appends the last point", &ten, 4, std::nullopt, {0, 4, 8, 9}},
        {"a distinct end is appended", &ten, 3, Vec3{20, 0, 0}, {0, 3, 6, 9, 20}},
        {"an end equal to the last point is not", &ten, 3, Vec3{9, 0.000001f, 0}, {0, 3, 6, 9}},
        {"single point", &one, 1, std::nullopt, {5}},
        {"single point, equal end", &one, 1, Vec3{5, 5.000002f, 0}, {5}},
        {"single point, distinct end", &one, 1, Vec3{6, 5, 0}, {5, 6}},
        {"absent list", nullptr, 2, Vec3{1, 1, 1}, {}},
        {"step 0 does not hang", &ten, 0, std::nullopt, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) EXPECT_EQ(xs(CommonUtils::SubsamplePath(c.points, c.step, c.end)), c.expectedX) << c.name;
    EXPECT_TRUE(CommonUtils::SubsamplePath(std::vector<Vec3>{}, 1, Vec3{1, 1, 1}).empty());
    EXPECT_EQ(ten.size(), 10u);  // the input stays as it was
}

class CommonUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::ResLoader::Clear();
        auto fake = std::make_unique<engine::FakeStringBridge>();
        // The engine takes ownership on the next line, so this plain pointer is kept for scripting
        // the fake and is valid only while the engine holds that bridge.
        bridge = fake.get();
        engine->SetBridge(std::move(fake));
    }
    void TearDown() override { core::ResLoader::Clear(); }
    engine::Node* ImageNode(const std::string& name, engine::Node* parent = nullptr) {
        // Without a parent the node becomes a root of the current scene.
        engine::Node* n = parent ? parent->AddChild(name) : engine->CurrentScene().CreateRoot(name);
        n->AddComponent<engine::Image>();
        return n;
    }
    testing_support::TestEngine engine;  // the shipped assets
    engine::FakeStringBridge* bridge = nullptr;
    engine::LogCapture log;
};

TEST_F(CommonUtilsTest, GetHostStringFollowsTheHostLookUp) {
    // The name "absent" is known to the host but has no text, whereas "no_such" is not in the
    // table at all. Both give the fallback, but only the first is logged.
    bridge->strings = {{"app_name", std::string("Sample Board")}, {"empty", std::string("")}, {"absent", std::nullopt}};
    struct Case {
        const char* name;
        std::string expected;
        // No value here means that nothing may be logged for the case.
        std::optional<std::string> logged;
    } cases[] = {
        {"app_name", "Sample Board", "value:Sample Board"},
        {"empty", "fallback", "value:fallback"},
        {"absent", "fallback", "value:fallback"},
        {"no_such", "fallback", std::nullopt},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the count of one line below belongs to this lookup alone.
        log.Clear();
        EXPECT_EQ(CommonUtils::GetHostString(c.name, "fallback"), c.expected) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.Lines().size(), 1u) << c.name;
            EXPECT_TRUE(log.Contains(*c.logged)) << c.name;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << c.name;
        }
    }
    // Left over from the last case, so "no_such" has to stay at the end of the table.
    EXPECT_EQ(bridge->lastIdentifierArgs, (std::vector<std::string>{"no_such", "string", "org.sample.game"}));
}

TEST_F(CommonUtilsTest, GetHostStringWithoutAHostGivesTheFallback) {
    // The string itself is available, so the fallback can only come from the missing activity; the
    // zero identifier count shows that the lookup was not even begun.
    bridge->hasActivity = false;
    bridge->strings = {{"app_name", std::string("Ludo")}};
    EXPECT_EQ(CommonUtils::GetHostString("app_name", "fb"), "fb");
    EXPECT_EQ(bridge->calls.identifier, 0);
}

TEST_F(CommonUtilsTest, HasHostClassAsksTheHost) {
    bridge->classes = {"com.example.Ads"};
    EXPECT_TRUE(CommonUtils::HasHostClass("com.example.Ads"));
    EXPECT_FALSE(CommonUtils::HasHostClass("com.example.Missing"));
}

TEST_F(CommonUtilsTest, SetImageGrayLoadsTheShippedMaterialOnceAndRestoresTheDefault) {
    engine::Node* n = ImageNode("btn");
    auto* image = n->GetComponent<engine::Image>();
    auto first = CommonUtils::SetImageGray(n, true);
    EXPECT_FALSE(first.IsDone());
    core_test::FinishLoads(engine);
    ASSERT_TRUE(first.IsDone());
    EXPECT_FALSE(first.Failed()) << first.Error();
    ASSERT_NE(image->material, nullptr);
    EXPECT_EQ(image->material->shader, "grey");

    // Going back needs no load: the material is null, meaning the default one, as soon as the call
    // returns.
    CommonUtils::SetImageGray(n, false);
    EXPECT_EQ(image->material, nullptr);
    EXPECT_TRUE(CommonUtils::SetImageGray(n, true).IsDone());  // cached: within the call
    EXPECT_NE(image->material, nullptr);
}

TEST_F(CommonUtilsTest, SetImageGrayWithoutAnImageDoesNotEvenLoad) {
    engine::Node* bare = engine->CurrentScene().CreateRoot("bare");
    EXPECT_TRUE(CommonUtils::SetImageGray(bare, true).IsDone());
    // Gives a load that was started by mistake the chance to finish, otherwise the empty cache
    // below would prove nothing.
    core_test::FinishLoads(engine);
    EXPECT_EQ(core::ResLoader::Get<engine::MaterialAsset>(CommonUtils::GreyMaterialPath), nullptr);
}

TEST_F(CommonUtilsTest, SetImageGrayOnAnImageDestroyedDuringTheLoadTouchesNothing) {
    engine::Node* n = ImageNode("btn");
    auto task = CommonUtils::SetImageGray(n, true);
    engine::Node::Destroy(n, true);
    // The node must be freed before the load ends, so that the completion finds its image gone.
    // From here on n dangles and must not be used.
    engine->Tick(0);  // freed
    core_test::FinishLoads(engine);
    EXPECT_TRUE(task.IsDone());
}

TEST_F(CommonUtilsTest, SetImageGrayWithChildrenStopsAtDirectChildren) {
    engine::Node* root = ImageNode("root");
    engine::Node* child = ImageNode("child", root);
    // Two levels below the root, to show that the greying does not recurse.
    engine::Node* grandchild = ImageNode("grandchild", child);
    CommonUtils::SetImageGrayWithChildren(root, true);
    core_test::FinishLoads(engine);
    EXPECT_NE(root->GetComponent<engine::Image>()->material, nullptr);
    EXPECT_NE(child->GetComponent<engine::Image>()->material, nullptr);
    EXPECT_EQ(grandchild->GetComponent<engine::Image>()->material, nullptr);
}

TEST(CommonUtilsNoMaterialTest, AMaterialThatCannotLoadIsLoggedAndTheImageKeepsItsOwn) {
    // This test is outside the fixture because it needs other assets, so it clears the cache
    // itself. A grey material left by an earlier test would let the call succeed without loading.
    core::ResLoader::Clear();
    testing_support::TestEngine engine{core_test::FixtureAssets()};
    engine::LogCapture log;
    engine::Node* n = engine->CurrentScene().CreateRoot("btn");
    auto* image = n->AddComponent<engine::Image>();
    auto own = std::make_shared<engine::Material>();
    // A material of its own, not null, tells "left untouched" apart from "reset to the default".
    image->material = own;
    auto task = CommonUtils::SetImageGray(n, true);  // the fixture folder has no materials
    core_test::FinishLoads(engine);
    ASSERT_TRUE(task.Failed());
    EXPECT_TRUE(log.Contains("Failed to load resource at Material/UIImageGrey"));
    EXPECT_EQ(image->material, own);
    core::ResLoader::Clear();
}

TEST_F(CommonUtilsTest, ClearChildrenDetachesAtOnceAndFreesAtTheEndOfTheFrame) {
    engine::Node* root = engine->CurrentScene().CreateRoot("root");
    // The references let the test ask about the nodes after they are freed, when plain pointers
    // would dangle.
    engine::Ref<engine::Node> a(root->AddChild("a")), b(root->AddChild("b"));
    CommonUtils::ClearChildren(root);
    EXPECT_EQ(root->ChildCount(), 0u);
    engine->Tick(0);
    EXPECT_FALSE(a.GetEvenIfDestroying());
    EXPECT_FALSE(b.GetEvenIfDestroying());
}

TEST_F(CommonUtilsTest, WorldToLocalUndoesTheNodesWorldTransform) {
    engine::Node* parent = engine->CurrentScene().CreateRoot("p");
    parent->SetLocalPosition({100, 50, 0});
    engine::Node* child = parent->AddChild("c");
    child->SetLocalScale({2, 2, 1});
    child->SetLocalRotation(90);
    // The child's origin is at (100, 50) in the world, so the offset is (0, 10). Undoing the 90
    // degree turn gives (10, 0), and undoing the scale of 2 gives (5, 0).
    const Vec3 local = CommonUtils::WorldToLocal({100, 60, 0}, child);  // 10 up in the world
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
}

}  // namespace
