/*
 * Checks the loading screen from its progress bar up to the change to the game scene. The bar is
 * first tried alone, on nodes built in code, and then with a LoadingScene that is fed made-up load
 * figures. The last group starts the "Loading" scene and follows the bar frame by frame while the
 * catalogue is preloaded. Those tests share the static lists of ResCatalog, so a list that a test
 * changes has to be put back for the tests after it.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/services/ResCatalog.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/base/Log.hpp"
#include "engine/SceneManager.hpp"
#include "engine/parts/Text.hpp"
#include "screens/HomeView.hpp"
#include "screens/LoadingScene.hpp"
#include "screens/ProgressBar.hpp"
#include "ui/UIManager.hpp"

namespace {

using screens::LoadingScene;
using screens::ProgressBar;

// A bar of 900 x 28 built in code, measured on its first frame.
class ProgressBarTest : public ::testing::Test {
protected:
    screens_test::ScreenTest t;
    ProgressBar* bar = nullptr;
    engine::LayoutRect* fill = nullptr;
    // The size must be set before the first frame, because that is when the bar takes 900 x 28 as
    // its full size and then shrinks the fill to width 0. The pivot at x = 0 keeps the left edge
    // in place as the width changes.
    void SetUp() override {
        engine::Node* root = t.engine->CurrentScene().CreateRoot("Bar");
        engine::Node* fillNode = root->AddChild("Fill");
        fill = fillNode->AddComponent<engine::LayoutRect>();
        fill->pivot = {0, 0.5f};
        fill->size = {900, 28};
        auto* image = fillNode->AddComponent<engine::Image>();
        bar = root->AddComponent<ProgressBar>();
        bar->bar = image;
        t.engine.Frames(1);
    }
};

TEST_F(ProgressBarTest, StartsEmptyAndClampsWhatItIsGiven) {
    EXPECT_FLOAT_EQ(bar->fullWidth, 900);
    EXPECT_FLOAT_EQ(bar->fullHeight, 28);
    EXPECT_EQ(fill->Size(), (engine::Vec2{0, 28}));
    struct Case {
        float value, stored, width;
    };
    // The width is the clamped value times 900, so 0.075 gives 67.5. NAN has to be handled apart
    // from the range check, since its comparisons are false; it counts as 0.
    const Case cases[] = {{0.5f, 0.5f, 450}, {1.5f, 1, 900}, {-0.2f, 0, 0}, {NAN, 0, 0}, {0.075f, 0.075f, 67.5f}};
    for (const Case& c : cases) {
        bar->SetProgress(c.value);
        EXPECT_FLOAT_EQ(bar->GetProgress(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(fill->Size().x, c.width) << c.value;
        EXPECT_FLOAT_EQ(fill->Size().y, 28) << c.value;
    }
    bar->SetProgress(0.25f);
    bar->AddProgress(0.5f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.75f);
}

TEST_F(ProgressBarTest, AFullBarTakesNoMoreSteps) {
    auto* loading = t.engine->CurrentScene().CreateRoot("Loading")->AddComponent<LoadingScene>();
    loading->progressBar = bar;
    bar->SetProgress(0.95f);
    // 0.95 + 0.1 would be 1.05; the bar's clamp stops it at 1.
    loading->AdvanceProgress(0.1f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1);
    bar->SetProgress(1);
    loading->AdvanceProgress(-0.5f);  // even a step back is refused once full
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1);
    // The log switch is static and outlives the fixture. LoadingSceneTest finds it off as soon as
    // a loading scene has started, so it is turned on again here for whatever runs next.
    engine::Log::SetEnabled(true);
}

TEST_F(ProgressBarTest, TheScenePollAddsItsShareUntilTheThreshold) {
    struct Case {
        const char* name;
        std::vector<float> reads;  // check, progress, progress again; per pass
        float start, end;
        int passes;
    };
    // A pass adds (second read - third read of the pass before) / 0.85 * 0.1. In the last row the
    // first pass adds 0.425 / 0.85 * 0.1 = 0.05 and remembers 0.6; the second adds (0.7 - 0.6) /
    // 0.85 * 0.1 = 0.0117647. The check then reads 0.9, which is not below 0.85, and polling ends.
    const Case cases[] = {
        {"already past the threshold", {0.9f}, 0.9f, 0.9f, 0},
        {"exactly at the threshold", {0.85f}, 0.9f, 0.9f, 0},
        {"one pass at half the threshold", {0.425f, 0.425f, 0.425f, 0.85f}, 0.9f, 0.95f, 1},
        {"read moves within a pass", {0.2f, 0.425f, 0.6f, 0.7f, 0.7f, 0.7f, 0.9f}, 0.9f, 0.9f + 0.05f + 0.0117647f, 2},
    };
    for (const Case& c : cases) {
        auto* loading = t.engine->CurrentScene().CreateRoot(c.name)->AddComponent<LoadingScene>();
        loading->progressBar = bar;
        bar->SetProgress(c.start);
        size_t next = 0;
        // Gives out the reads in order and then repeats the last one, so a row may list fewer
        // reads than are asked for, but needs at least one.
        auto progress = [&] { return c.reads[std::min(next++, c.reads.size() - 1)]; };
        int passes = 0;
        while (loading->PollSceneProgress(progress)) ++passes;
        EXPECT_EQ(passes, c.passes) << c.name;
        EXPECT_NEAR(bar->GetProgress(), c.end, 1e-5f) << c.name;
    }
    engine::Log::SetEnabled(true);
}

// The loading scene of the game's assets, started as the game starts.
class LoadingSceneTest : public ::testing::Test {
protected:
    screens_test::ScreenTest t;
    engine::LogCapture log;
    // Copied when the fixture is built, before a test body can alter the list, and put back in
    // TearDown even when an ASSERT has ended the test early.
    std::vector<std::string> savedPrefabs = core::ResCatalog::PrefabPathEnum;
    void TearDown() override { core::ResCatalog::PrefabPathEnum = savedPrefabs; }

    void Start() {
        std::string error;
        ASSERT_TRUE(t.engine->Scenes().LoadScene("Loading", &error)) << error;
    }
    // Gives null, not a crash, when the current scene has no "Canvas" root or that root carries no
    // LoadingScene.
    LoadingScene* Scene() {
        engine::Node* root = t.engine->CurrentScene().Find("Canvas");
        return root ? root->GetComponent<LoadingScene>() : nullptr;
    }
};

TEST_F(LoadingSceneTest, PreloadFillsNinetyPercentThenTheGameSceneOpens) {
    // One load a resource of the catalogue.
    const size_t total = core::ResCatalog::PrefabPathEnum.size() + core::ResCatalog::AudioPathEnum.size() +
                         core::ResCatalog::TexturePathEnum.size() + core::ResCatalog::SkeletonPathEnum.size();
    Start();
    LoadingScene* loading = Scene();
    ASSERT_NE(loading, nullptr);
    ProgressBar* bar = loading->progressBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(engine::Log::IsEnabled());

    std::vector<float> seen;
    t.engine.Frames(1);
    EXPECT_EQ(loading->preloadTotal, static_cast<int>(total));
    EXPECT_FLOAT_EQ(bar->fullWidth, 900);
    // Frames in which the bar stands still are skipped, so seen holds one value a finished load.
    // The frame limit ends the loop if a load never completes, and the size check below then
    // fails.
    while (seen.size() < total && t.engine->FrameCount() < 200) {
        const float before = bar->GetProgress();
        t.engine.Frames(1);
        if (bar->GetProgress() != before) seen.push_back(bar->GetProgress());
    }
    ASSERT_EQ(seen.size(), total);
    EXPECT_NEAR(seen.front(), 0.9f / static_cast<float>(total), 1e-6f);
    EXPECT_NEAR(seen.back(), 0.9f, 1e-5f);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i] - seen[i - 1], 0.9f / static_cast<float>(total), 1e-5f) << i;
    EXPECT_EQ(loading->statusText->text, "");
    EXPECT_EQ(bar->percentLabel->text, "90%");

    // The scene load reports 0.9 at once once its file is read: the bar stays where the preload left it.
    ASSERT_TRUE(t.RunUntil([&] { return ui::UIManager::inst != nullptr; }, 2));
    t.engine.Frames(1);
    ASSERT_EQ(ui::UIManager::inst->ViewLayer->ChildCount(), 1u);
    EXPECT_NE(ui::UIManager::inst->ViewLayer->Child(0)->GetComponent<screens::HomeView>(), nullptr);
    EXPECT_EQ(t.engine->GetOrientation(), engine::Orientation::LandscapeLeft);
    // Every line is still produced for whoever captures them, though none reaches the log.
    EXPECT_FALSE(engine::Log::IsEnabled());
    bool stamped = false;
    // rfind with position 0 is a "starts with" test. "Loading," is 8 characters long, so a length
    // above 20 asks for at least 13 more behind it.
    for (const auto& line : log.Lines()) stamped |= line.text.rfind("Loading,", 0) == 0 && line.text.size() > 20;
    EXPECT_TRUE(stamped);
    EXPECT_TRUE(log.Contains("TopView: HomeView"));
}

TEST_F(LoadingSceneTest, AMissingResourceStopsTheLoadAndSaysWhich) {
    // The missing entry goes in second place, so exactly one resource loads before the failure.
    // This needs at least one prefab in the catalogue.
    core::ResCatalog::PrefabPathEnum.insert(core::ResCatalog::PrefabPathEnum.begin() + 1, "Prefabs/Views/Nowhere");
    Start();
    t.engine.Run(1);
    LoadingScene* loading = Scene();
    ASSERT_NE(loading, nullptr);  // still the loading scene
    EXPECT_EQ(ui::UIManager::inst, nullptr);
    // Counted after the insertion, because the missing entry also takes its part of the 90 %.
    const size_t total = core::ResCatalog::PrefabPathEnum.size() + core::ResCatalog::AudioPathEnum.size() +
                         core::ResCatalog::TexturePathEnum.size() + core::ResCatalog::SkeletonPathEnum.size();
    EXPECT_NEAR(loading->progressBar->GetProgress(), 0.9f / static_cast<float>(total), 1e-6f);  // the first load only
    EXPECT_EQ(loading->statusText->text, "Failed to load resource at Prefabs/Views/Nowhere");
    EXPECT_TRUE(log.Contains("Loading stopped: Failed to load resource at Prefabs/Views/Nowhere"));
}

TEST_F(LoadingSceneTest, AnEmptyCatalogueGoesStraightToTheScene) {
    // TearDown puts back the prefabs alone, so the other three lists are copied here and restored
    // at the end.
    const auto textures = core::ResCatalog::TexturePathEnum, audios = core::ResCatalog::AudioPathEnum,
               skeletons = core::ResCatalog::SkeletonPathEnum;
    core::ResCatalog::PrefabPathEnum.clear();
    core::ResCatalog::TexturePathEnum.clear();
    core::ResCatalog::AudioPathEnum.clear();
    core::ResCatalog::SkeletonPathEnum.clear();
    Start();
    LoadingScene* loading = Scene();
    ASSERT_NE(loading, nullptr);
    ProgressBar* bar = loading->progressBar.Get();
    t.engine.Frames(1);
    EXPECT_EQ(loading->preloadTotal, 0);
    // With nothing to load, an equal part would be 0.9 / 0; the bar must stay at 0 and never
    // receive the result of such a division.
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0);
    EXPECT_FALSE(std::isnan(bar->GetProgress()));
    // The game scene then finds nothing cached: its entry shows nothing, and nothing breaks.
    t.engine.Run(1);
    EXPECT_NE(ui::UIManager::inst, nullptr);
    core::ResCatalog::TexturePathEnum = textures;
    core::ResCatalog::AudioPathEnum = audios;
    core::ResCatalog::SkeletonPathEnum = skeletons;
}

}  // namespace
