/*
 * Shows avatars in a slot node and checks what is drawn, which index is reported and what happens
 * with bad input. The fixture loads the avatar template through the resource loader before each
 * test and clears the loader afterwards, because Avatars::Show gives null without it. The tests
 * then read the node tree that Show returns.
 */
#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "core/services/ResCatalog.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/data/Template.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "support/TestEngine.hpp"
#include "ui/Avatars.hpp"

namespace {

using ui::Avatars;

// The game's own assets, every avatar loaded as the loading scene loads it.
class AvatarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        core::ResLoader::Clear();
        auto task = core::ResLoader::LoadAsync<engine::TemplateAsset>(Avatars::TemplatePath);
        // Runs at most 300 frames, so a load that never ends fails the assert below instead of
        // hanging the test.
        for (int k = 0; k < 300 && !task.IsDone(); ++k) engine.Frames(1);
        ASSERT_TRUE(task.IsDone() && !task.Failed()) << Avatars::TemplatePath << ": " << task.Error();
        slot = engine->CurrentScene().CreateRoot("Slot");
        // The sides differ on purpose: the avatar must fit the smaller one, so the expected scale
        // is 64 / Avatars::Size, not 80 / Avatars::Size.
        slot->AddComponent<engine::LayoutRect>()->size = {64, 80};
    }
    // Members are destroyed after TearDown, so the loader is cleared while the engine still
    // exists.
    void TearDown() override { core::ResLoader::Clear(); }
    static engine::EngineOptions Assets() {
        engine::EngineOptions o;
        o.assetsRoot = LUDO_SOURCE_ASSETS_DIR;
        o.loaderThread = false;
        return o;
    }

    testing_support::TestEngine engine{Assets()};
    engine::Node* slot = nullptr;
};

// What an avatar draws, shape by shape, to tell two apart.
std::string Drawing(const engine::Node* n) {
    std::string out;
    // The node's own image comes first, then its children in order. Only shape and colour are
    // recorded, so two avatars that differ just in position or size would count as the same.
    if (const auto* img = n->GetComponent<engine::Image>()) {
        const engine::Color c = img->color.Get();
        out += std::to_string(static_cast<int>(img->shape.Get())) + ":" + std::to_string(c.r) + std::to_string(c.g) +
               std::to_string(c.b) + ";";
    }
    for (size_t k = 0; k < n->ChildCount(); ++k) out += Drawing(n->Child(k));
    return out;
}

TEST_F(AvatarsTest, EachIndexShowsItsOwnDrawingInTheSlotsSize) {
    std::set<std::string> drawings, names;
    for (int i = 0; i < Avatars::Count; ++i) {
        engine::Node* a = Avatars::Show(slot, i);
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(Avatars::Shown(slot), i);
        EXPECT_FLOAT_EQ(a->LocalScale().x, 64.0f / Avatars::Size) << "fits the slot's smaller side";
        drawings.insert(Drawing(a));
        names.insert(std::string(Avatars::Name(i)));
        engine.Frames(1);
        size_t live = 0;
        // The slot is reused for each index, so the avatar shown before must go. Nodes already
        // marked for destruction may still be listed as children and are not counted.
        for (size_t k = 0; k < slot->ChildCount(); ++k) live += slot->Child(k)->IsDestroying() ? 0 : 1;
        EXPECT_EQ(live, 1u) << "the avatar shown before is gone";
    }
    // A set drops duplicates, so its size reaches Count only if no two avatars share a drawing, or
    // a name.
    EXPECT_EQ(drawings.size(), static_cast<size_t>(Avatars::Count));
    EXPECT_EQ(names.size(), static_cast<size_t>(Avatars::Count));
}

TEST_F(AvatarsTest, AnIndexOutOfRangeShowsTheFirstAndTheLoadingListHasThem) {
    // One below the range, the first index past its end, and one far outside; each must fall back
    // to index 0.
    for (int bad : {-1, Avatars::Count, 1000}) {
        EXPECT_EQ(Avatars::PartName(bad), "Avatar1") << bad;
        ASSERT_NE(Avatars::Show(slot, bad), nullptr) << bad;
        EXPECT_EQ(Avatars::Shown(slot), 0) << bad;
    }
    // Next wraps from the last avatar to the first.
    EXPECT_EQ(Avatars::Next(Avatars::Count - 1), 0);
    const auto& list = core::ResCatalog::PrefabPathEnum;
    EXPECT_NE(std::find(list.begin(), list.end(), Avatars::TemplatePath), list.end());
}

TEST_F(AvatarsTest, AnAvatarNeverTakesTheSlotsTouches) {
    for (int i = 0; i < Avatars::Count; ++i) {
        engine::Node* a = Avatars::Show(slot, i);
        ASSERT_NE(a, nullptr);
        // Walks the whole tree with a stack, the root included, since one image that takes touches
        // anywhere in it would be enough to break the rule.
        std::vector<const engine::Node*> todo{a};
        while (!todo.empty()) {
            const engine::Node* n = todo.back();
            todo.pop_back();
            if (const auto* img = n->GetComponent<engine::Image>()) {
                EXPECT_FALSE(img->raycastTarget) << n->Name();
            }
            for (size_t k = 0; k < n->ChildCount(); ++k) todo.push_back(n->Child(k));
        }
    }
}

TEST_F(AvatarsTest, WithoutItsTemplateNothingIsShownAndNothingBreaks) {
    // Undoes the load made in SetUp. The slot then reports -1, which can't be mistaken for avatar
    // 0, and a null slot is refused too.
    core::ResLoader::Clear();
    EXPECT_EQ(Avatars::Show(slot, 2), nullptr);
    EXPECT_EQ(Avatars::Shown(slot), -1);
    EXPECT_EQ(Avatars::Show(nullptr, 2), nullptr);
}

}  // namespace
