#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/utils/Random.hpp"
#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"

namespace matchtest {

// A match on the real board, entered with a fixed seed: pieces laid out by hand, then played by taps.
class OnTheBoard : public ::testing::Test {
protected:
    explicit OnTheBoard(uint64_t seed = 11) : seed_(seed) {}

    void SetUp() override {
        core::Random::FixSeed(seed_);
        ASSERT_TRUE(table.EnterGame());
        m = table.Manager();
        ASSERT_TRUE(m);
    }
    void TearDown() override { core::Random::Unfix(); }

    // The seat of `color` is about to roll, with `placed` pieces where given and no sound counted yet.
    void Setup(match::ColorEnum color, std::vector<std::pair<match::Piece*, int32_t>> placed) {
        ASSERT_NO_FATAL_FAILURE(table.TurnTo(color));
        for (auto& [p, step] : placed) ASSERT_NO_FATAL_FAILURE(table.Place(p, step));
        table.ClearSounds();
    }
    match::Piece* P(match::ColorEnum c, int i) { return table.PieceOf(c, i); }
    // The local position of the cell a piece stands on.
    engine::Vec3 Cell(match::Piece* p) { return m->GetPathPositon(*CellOf(p), static_cast<int>(p->color)); }
    bool AtHome(match::Piece* p) {
        return StepOf(p) == 0 && !CellOf(p) && p->GetNode()->LocalPosition() == p->GetData()->homePos;
    }

    MatchTable table;
    match::GameManager* m = nullptr;

private:
    uint64_t seed_;
};

}  // namespace matchtest
