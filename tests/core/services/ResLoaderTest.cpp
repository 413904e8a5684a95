/*
 * Exercises the static resource cache: LoadAsync starts a load and returns a task, FinishLoads
 * drives the engine until the load has ended, and Get only looks at what is already cached. A
 * successful load is stored under its path, so later requests complete at once, while a failed one
 * leaves no entry. The cache is shared by the whole process, so each fixture test starts and ends
 * with Clear.
 */
#include <gtest/gtest.h>

#include "core/services/ResCatalog.hpp"
#include "core/services/ResLoader.hpp"
#include "core/CoreFixture.hpp"
#include "engine/base/Log.hpp"

using core::ResLoader;
using engine::AudioClipAsset;
using engine::SpriteAsset;
using engine::TemplateAsset;

namespace {

class ResLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResLoader::Clear(); }
    // Runs before the engine member is destroyed, so the cache drops its assets while the engine
    // still exists.
    void TearDown() override { ResLoader::Clear(); }
    testing_support::TestEngine engine{core_test::FixtureAssets()};
};

TEST_F(ResLoaderTest, FirstLoadWaitsForThePlatformThenEveryLaterOneCompletesWithinTheCall) {
    EXPECT_EQ(ResLoader::Get<AudioClipAsset>("Audios/click"), nullptr);  // never loaded: absent, no load
    auto first = ResLoader::LoadAsync<AudioClipAsset>("Audios/click");
    // The task stays pending even for a file that exists, so callers must not read its value
    // straight after the first call.
    EXPECT_FALSE(first.IsDone());
    core_test::FinishLoads(engine);
    ASSERT_TRUE(first.IsDone());
    ASSERT_FALSE(first.Failed());
    auto clip = first.Value();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(ResLoader::Get<AudioClipAsset>("Audios/click"), clip);

    auto again = ResLoader::LoadAsync<AudioClipAsset>("Audios/click");
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Value(), clip);
}

TEST_F(ResLoaderTest, CachedPathOfAnotherKindIsAbsentWithoutFailing) {
    ASSERT_NE(core_test::Preload<AudioClipAsset>(engine, "Audios/click"), nullptr);
    // The path is cached as an audio clip, so no new load starts. The task is done and not failed
    // but holds null, which means a caller has to test the value as well as Failed.
    auto task = ResLoader::LoadAsync<SpriteAsset>("Audios/click");
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Failed());
    EXPECT_EQ(task.Value(), nullptr);
    EXPECT_EQ(ResLoader::Get<TemplateAsset>("Audios/click"), nullptr);
    EXPECT_NE(ResLoader::Get<AudioClipAsset>("Audios/click"), nullptr);
}

TEST_F(ResLoaderTest, MissingOrMistypedPathFailsWithItsPathAndIsTriedAgainLater) {
    for (const char* path : {"Audios/nothing", "Prefabs/Thing"}) {  // absent; present but not a clip
        auto task = ResLoader::LoadAsync<AudioClipAsset>(path);
        core_test::FinishLoads(engine);
        ASSERT_TRUE(task.Failed()) << path;
        EXPECT_EQ(task.Error(), std::string("Failed to load resource at ") + path);
        EXPECT_EQ(ResLoader::Get<AudioClipAsset>(path), nullptr);
        auto retry = ResLoader::LoadAsync<AudioClipAsset>(path);
        EXPECT_FALSE(retry.IsDone()) << "a failure is not cached: " << path;
        core_test::FinishLoads(engine);
        EXPECT_TRUE(retry.Failed());
    }
}

TEST_F(ResLoaderTest, TwoLoadsUnderWayEachCompleteAndTheLaterReplacesTheEntry) {
    auto a = ResLoader::LoadAsync<AudioClipAsset>("Audios/eat");
    // Nothing is cached yet when this call is made, so it does not complete from the first one's
    // result. Both tasks get a clip, and the entry left in the cache is the one from b.
    auto b = ResLoader::LoadAsync<AudioClipAsset>("Audios/eat");
    core_test::FinishLoads(engine);
    ASSERT_TRUE(a.IsDone() && b.IsDone());
    EXPECT_NE(a.Value(), nullptr);
    EXPECT_EQ(ResLoader::Get<AudioClipAsset>("Audios/eat"), b.Value());
}

TEST_F(ResLoaderTest, AwaiterCallsItsLatestContinuationOnceWhenTheRequestEnds) {
    // This request is made by hand and not given to the engine, so the test decides when it ends.
    auto request = std::make_shared<engine::LoadRequest>(engine::ResourceKind::AudioClip, "Audios/x");
    auto awaiter = ResLoader::GetAwaiter(request);
    EXPECT_FALSE(awaiter.IsCompleted());
    int first = 0, second = 0;
    awaiter.OnCompleted([&] { ++first; });
    // Replaces the continuation set above instead of joining it, which is why first stays at 0.
    awaiter.OnCompleted([&] { ++second; });
    // Ends the request with no asset and an error; the continuation still has to run, or a waiter
    // on a failed load would hang.
    request->Complete(nullptr, "absent");
    EXPECT_TRUE(awaiter.IsCompleted());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(ResCatalogTest, ListsHoldTheCataloguePathsInOrder) {
    using core::ResCatalog;
    EXPECT_TRUE(ResCatalog::TexturePathEnum.empty());
    // Vector equality compares order as well as content, so reordering the catalogue breaks this
    // test too.
    EXPECT_EQ(ResCatalog::AudioPathEnum, (std::vector<std::string>{"Audios/bgm", "Audios/click", "Audios/gold"}));
    EXPECT_EQ(ResCatalog::PrefabPathEnum,
              (std::vector<std::string>{"Prefabs/Views/HomeView", "Prefabs/Views/GameView", "Prefabs/Pops/GetGoldPop",
                                        "Prefabs/Pops/SettlementPop", "Prefabs/Pops/SettingPop",
                                        "Prefabs/Pops/DetailsPop", "Prefabs/Pops/TablePop", "Prefabs/Tips/GoldTip",
                                        "Prefabs/Tips/TextTip", "Prefabs/UI/MenuUI", "Prefabs/Entity/Gold",
                                        "Prefabs/Entity/Avatars"}));
    EXPECT_TRUE(ResCatalog::SkeletonPathEnum.empty());
}

}  // namespace
