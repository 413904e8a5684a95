// The flying coins of the top bar: where they start, the ring they scatter to, the order they fly in and how
// many a burst has.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/services/EventCenter.hpp"
#include "core/utils/Random.hpp"
#include "screens/MenuUI.hpp"
#include "ui/UIManager.hpp"

namespace {

using engine::Vec3;
using screens::MenuUI;

bool IsCoin(const engine::Node* n) {
    return !n->IsDestroying() && !n->Name().empty() && n->Name().find_first_not_of("0123456789") == std::string::npos;
}

class CoinBurstTest : public ::testing::Test {
protected:
    screens_test::ScreenTest t;
    MenuUI* bar = nullptr;

    void SetUp() override {
        t.Preload();
        t.EnterScene("Game");
        bar = ui::UIManager::inst->UILayer->Child(0)->GetComponent<MenuUI>();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override { core::Random::Unfix(); }
    std::vector<engine::Node*> Coins() {
        std::vector<engine::Node*> out;
        engine::Node* icon = bar->goldIcon.Get();
        for (size_t i = 0; i < icon->ChildCount(); ++i)
            if (IsCoin(icon->Child(i))) out.push_back(icon->Child(i));
        return out;
    }
    engine::Node* Coin(size_t k) {
        for (engine::Node* c : Coins())
            if (c->Name() == std::to_string(k)) return c;
        return nullptr;
    }
};

// Each coin first flies to its point on the scattered ring, the nearest to the icon first: coin k passes
// through the k-th ring point in order of distance to the end.
TEST_F(CoinBurstTest, CoinsScatterToTheRingThenFlyNearestFirst) {
    const Vec3 start{-300, -400, 0}, end{0, 0, 0};
    constexpr int Count = 24;
    core::Random::FixSeed(3);
    std::vector<Vec3> ring = MenuUI::RingPoints(130, start, Count, 60);
    std::stable_sort(ring.begin(), ring.end(),
                     [&](const Vec3& a, const Vec3& b) { return (end - a).Length() < (end - b).Length(); });
    core::Random::FixSeed(3);  // the burst draws the same ring
    bar->FlyCoins(Count, start, end, 130, {});
    ASSERT_EQ(Coins().size(), static_cast<size_t>(Count));
    std::vector<float> nearest(Count, 1e9f);
    for (int frame = 0; frame < 60; ++frame) {
        t.engine.Run(0.01, 0.01f);
        for (size_t k = 0; k < static_cast<size_t>(Count); ++k)
            if (engine::Node* c = Coin(k)) nearest[k] = std::min(nearest[k], (c->LocalPosition() - ring[k]).Length());
    }
    for (size_t k = 0; k < static_cast<size_t>(Count); ++k) EXPECT_LT(nearest[k], 3.0f) << "coin " << k;
}

TEST_F(CoinBurstTest, ABurstStartsOnItsSourceInTheIconsSpaceAndHasSeventeenToThirtySixCoins) {
    engine::Node* source = bar->detailsBtn.Get();
    core::Random::FixSeed(21);
    size_t fewest = 1000, most = 0;
    for (int burst = 0; burst < 200; ++burst) {
        core::EventCenter::Dispatch("PlayCoinAnim", {engine::Ref<engine::Node>(source)});
        const auto coins = Coins();
        fewest = std::min(fewest, coins.size());
        most = std::max(most, coins.size());
        if (burst == 0) {
            for (engine::Node* c : coins)
                EXPECT_LT((c->WorldPosition() - source->WorldPosition()).Length(), 0.01f) << "coin " << c->Name();
        }
        for (engine::Node* c : coins) engine::Node::Destroy(c, true);
        t.engine->Tick(0);
    }
    EXPECT_EQ(fewest, 17u);
    EXPECT_EQ(most, 36u);
}

}  // namespace
