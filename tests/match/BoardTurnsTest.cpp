#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/services/EventCenter.hpp"
#include "core/utils/Random.hpp"
#include "match/BoardEffects.hpp"
#include "match/GameManager.hpp"
#include "match/GameView.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"

// Turns on the real board, from positions set up by hand, played by taps.

using match::ColorEnum;
using match::Piece;
using matchtest::MatchTable;

namespace {

constexpr ColorEnum Yellow = ColorEnum::Yellow, Blue = ColorEnum::Blue, Red = ColorEnum::Red, Green = ColorEnum::Green;

class BoardTurns : public ::testing::Test {
protected:
    void SetUp() override {
        core::Random::FixSeed(11);
        ASSERT_TRUE(table.EnterGame());
        m = table.Manager();
        ASSERT_TRUE(m);
    }
    // The seat of `color` is about to roll, with `placed` pieces where given.
    void Setup(ColorEnum color, std::vector<std::pair<Piece*, int32_t>> placed) {
        ASSERT_NO_FATAL_FAILURE(table.TurnTo(color));
        for (auto& [p, step] : placed) table.Place(p, step);
        table.ClearSounds();
    }
    Piece* P(ColorEnum c, int i) { return table.PieceOf(c, i); }
    engine::Vec3 Cell(Piece* p) { return m->GetPathPositon(*p->GetData()->pathIndex, static_cast<int>(p->color)); }
    bool AtHome(Piece* p) {
        return p->GetData()->step == 0 && !p->GetData()->pathIndex && p->GetNode()->LocalPosition() == p->GetData()->homePos;
    }

    MatchTable table;
    match::GameManager* m = nullptr;
};

struct MoveCase {
    const char* what;
    ColorEnum color;
    int32_t from, face;
    int32_t toStep, toCell;
};

TEST_F(BoardTurns, MovesWalkOneCellPerPipWrappingEnteringTheColumnAndBouncing) {
    const MoveCase cases[] = {
        {"Blue wraps from 51 to 0", Blue, 38, 0, 39, 0},
        {"Blue enters its column after cell 12", Blue, 50, 1, 52, 52},
        {"from 55 four pips bounce back to 55", Yellow, 55, 3, 55, 55},
        {"from 56 six pips bounce back to 52", Red, 56, 5, 52, 52},
        {"from 54 five pips bounce back to 55", Green, 54, 4, 55, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Piece* p = P(c.color, 1);
        ASSERT_NO_FATAL_FAILURE(Setup(c.color, {{p, c.from}}));
        ASSERT_NO_FATAL_FAILURE(table.Roll(c.face));
        ASSERT_TRUE(p->IsClickable());
        EXPECT_EQ(table.Highlighted().size(), c.face == 5 ? 4u : 1u) << "a six also frees the pieces at home";
        ASSERT_NO_FATAL_FAILURE(table.Move(p));
        EXPECT_EQ(p->GetData()->step, c.toStep);
        EXPECT_EQ(p->GetData()->pathIndex, c.toCell);
        EXPECT_EQ(p->GetNode()->LocalPosition(), Cell(p));
        EXPECT_EQ(table.Played("pieceMove"), static_cast<size_t>(c.face + 1));
        EXPECT_EQ(table.Played("right"), 0u);
        table.Place(p, 0);  // home again for the next case
    }
}

TEST_F(BoardTurns, ExactFinishRestsInTheCentreAndASixRollsAgain) {
    Piece* p = P(Green, 2);
    ASSERT_NO_FATAL_FAILURE(Setup(Green, {{p, 51}}));
    const int32_t seat = m->CurrPlayerIndex();
    ASSERT_NO_FATAL_FAILURE(table.Roll(5));
    ASSERT_NO_FATAL_FAILURE(table.Move(p));
    EXPECT_EQ(p->GetData()->step, 57);
    EXPECT_EQ(table.Played("right"), 1u);
    EXPECT_EQ(p->GetNode()->LocalScale(), (engine::Vec3{0.6f, 0.6f, 0.6f}));
    engine::Node* spot = m->endPath[static_cast<size_t>(Green)]->Child(2)->Child(0);
    EXPECT_LT((p->GetNode()->WorldPosition() - spot->WorldPosition()).SqrLength(), 1e-4f);
    EXPECT_TRUE(table.WaitingForRoll());
    EXPECT_EQ(m->CurrPlayerIndex(), seat) << "a six gives the same seat another roll";
    EXPECT_FALSE(table.Over());
}

TEST_F(BoardTurns, ASixWithEveryPieceAtHomeLightsAllFourAndLeavesOntoTheStartCell) {
    ASSERT_NO_FATAL_FAILURE(Setup(Red, {}));
    const int32_t seat = m->CurrPlayerIndex();
    ASSERT_NO_FATAL_FAILURE(table.Roll(5));
    EXPECT_EQ(table.Highlighted().size(), 4u);
    Piece* p = P(Red, 3);
    ASSERT_NO_FATAL_FAILURE(table.Move(p));
    EXPECT_EQ(table.Played("pieceMove"), 1u) << "leaving home is a single step";
    EXPECT_EQ(p->GetData()->step, 1);
    EXPECT_EQ(p->GetData()->pathIndex, 27);
    EXPECT_EQ(p->GetNode()->LocalPosition(), Cell(p));
    EXPECT_EQ(m->CurrPlayerIndex(), seat);
    EXPECT_TRUE(table.Highlighted().empty());
}

TEST_F(BoardTurns, WithNothingOnTheBoardAnOrdinaryRollPassesHalfASecondAfterTheResult) {
    ASSERT_NO_FATAL_FAILURE(Setup(Blue, {}));
    const int32_t seat = m->CurrPlayerIndex();
    m->ForceNextFace(2);
    table.Tap(m->dice.Get());
    table.Frames(1);  // the tap lands; the result shows 0.24 s later, the pass 0.5 s after that
    ASSERT_FALSE(m->CanRollDice());
    table.Run(0.70);
    EXPECT_FALSE(table.WaitingForRoll());
    EXPECT_EQ(m->currDiceIndex, 2);
    table.Run(0.06);
    EXPECT_TRUE(table.WaitingForRoll());
    EXPECT_EQ(m->CurrPlayerIndex(), (seat + 1) % 4);
    EXPECT_EQ(m->dice->LocalPosition(), m->dicePos->Child(static_cast<size_t>(Red))->LocalPosition());
    // The face stays in the data, but the die waiting for the next seat's roll shows none of them.
    EXPECT_EQ(m->currDiceIndex, 2);
    for (size_t k = 0; k < 6; ++k) EXPECT_FALSE(m->dice->Child(0)->Child(k)->ActiveSelf()) << "face " << k + 1;
    EXPECT_TRUE(m->Feel()->DieWaiting());
}

TEST_F(BoardTurns, CapturesOnTheCellWhereTheMoveEnds) {
    {
        SCOPED_TRACE("leaving home onto an opponent on the start cell");
        Piece* victim = P(Red, 0);
        ASSERT_NO_FATAL_FAILURE(Setup(Blue, {{victim, 40}}));  // Red's step 40 is ring cell 14, Blue's start
        ASSERT_NO_FATAL_FAILURE(table.Roll(5));
        ASSERT_NO_FATAL_FAILURE(table.Move(P(Blue, 0)));
        table.Run(match::BoardEffects::FlightTime);  // the captured piece flies home beside the turn flow
        EXPECT_TRUE(AtHome(victim));
        EXPECT_EQ(table.Played("eat"), 1u);
        table.Place(P(Blue, 0), 0);
    }
    {
        SCOPED_TRACE("two opponents on an ordinary cell, only where the move ends");
        Piece *a = P(Yellow, 1), *b = P(Green, 3), *passed = P(Blue, 2), *mover = P(Red, 1);
        // Cell 30: Yellow step 30, Green step 43; Blue step 16 stands on cell 29, passed over.
        ASSERT_NO_FATAL_FAILURE(Setup(Red, {{a, 30}, {b, 43}, {passed, 16}, {mover, 1}}));
        ASSERT_NO_FATAL_FAILURE(table.Roll(2));
        ASSERT_NO_FATAL_FAILURE(table.Move(mover));
        EXPECT_EQ(mover->GetData()->pathIndex, 30);
        table.Run(match::BoardEffects::FlightTime);
        EXPECT_TRUE(AtHome(a));
        EXPECT_TRUE(AtHome(b));
        EXPECT_EQ(passed->GetData()->pathIndex, 29);
        EXPECT_EQ(table.Played("eat"), 2u);
        EXPECT_EQ(mover->StackOffset(), engine::Vec3{});
    }
}

struct ShareCase {
    const char* what;
    std::vector<std::pair<ColorEnum, int32_t>> others;  // piece 0 of each colour at that step
    ColorEnum mover;
    int32_t from, face;
    std::vector<engine::Vec3> offsets;  // mover first, then the others in order
};

TEST_F(BoardTurns, SharedCellsLayOutTheirPiecesInQuadrants) {
    const ShareCase cases[] = {
        // Safe cell 22: Blue step 9, Yellow step 22.
        {"two colours on a safe cell sit on the diagonal", {{Blue, 9}}, Yellow, 20, 1, {{-11, 10, 0}, {11, -11, 0}}},
        // Ordinary cell 44: Green steps 5 and 5.
        {"a colour's pair on an ordinary cell sits along the top", {{Green, 5}}, Green, 3, 1, {{-11, 10, 0}, {11, 10, 0}}},
        // Safe cell 48: Yellow 48, Blue 35, Red 22.
        {"three on a safe cell fill the quadrants in order", {{Yellow, 48}, {Blue, 35}}, Red, 18, 3,
         {{-11, 10, 0}, {-11 + 22, 10, 0}, {-11, -11, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Piece*> group{P(c.mover, 2)};
        std::vector<std::pair<Piece*, int32_t>> placed{{group[0], c.from}};
        for (auto& [color, step] : c.others) {
            group.push_back(P(color, color == c.mover ? 1 : 0));
            placed.emplace_back(group.back(), step);
        }
        ASSERT_NO_FATAL_FAILURE(Setup(c.mover, placed));
        ASSERT_NO_FATAL_FAILURE(table.Roll(c.face));
        ASSERT_NO_FATAL_FAILURE(table.Move(group[0]));
        table.Run(0.35);  // the shrink
        EXPECT_EQ(table.Played("eat"), 0u);
        const engine::Vec3 cell = Cell(group[0]);
        for (size_t j = 0; j < group.size(); ++j) {
            EXPECT_EQ(group[j]->GetData()->pathIndex, group[0]->GetData()->pathIndex);
            EXPECT_EQ(group[j]->StackOffset(), c.offsets[j]) << "piece " << j;
            EXPECT_EQ(group[j]->GetNode()->LocalPosition(), cell + c.offsets[j]) << "piece " << j;
            EXPECT_EQ(group[j]->GetNode()->LocalScale(), (engine::Vec3{0.5f, 0.5f, 0.5f})) << "piece " << j;
        }
        for (Piece* p : group) p->ResetToHome(*p->GetData(), p->color);
    }
}

TEST_F(BoardTurns, DifferentColoursInTheirColumnsNeverMeet) {
    Piece *red = P(Red, 0), *blue = P(Blue, 0);
    ASSERT_NO_FATAL_FAILURE(Setup(Red, {{red, 52}, {blue, 53}}));
    const engine::Vec3 bluePos = blue->GetNode()->LocalPosition();
    ASSERT_NO_FATAL_FAILURE(table.Roll(0));
    ASSERT_NO_FATAL_FAILURE(table.Move(red));
    EXPECT_EQ(red->GetData()->pathIndex, 53);
    EXPECT_EQ(blue->GetData()->step, 53);
    EXPECT_EQ(blue->GetNode()->LocalPosition(), bluePos);
    EXPECT_EQ(red->StackOffset(), engine::Vec3{});
    EXPECT_EQ(blue->StackOffset(), engine::Vec3{});
    EXPECT_EQ(table.Played("eat"), 0u);
}

TEST_F(BoardTurns, TheFourthFinishEndsTheMatchAtOnceAndAReplayStartsAfresh) {
    std::vector<std::pair<Piece*, int32_t>> placed;
    for (int i = 0; i < 3; ++i) placed.emplace_back(P(Yellow, i), 57);
    Piece* last = P(Yellow, 3);
    placed.emplace_back(last, 54);
    ASSERT_NO_FATAL_FAILURE(Setup(Yellow, placed));
    std::vector<std::string> seen;
    std::optional<bool> yellowWon;
    const auto onOver = core::EventHandler::Make(
        [&](const engine::Args& a) {
            seen.push_back(match::GameData::Instance()->GetState() == match::GameState::End ? "over:End" : "over:not End");
            if (!a.empty()) yellowWon = *engine::AsBool(a[0]);
        },
        m->Id(), &seen);
    core::EventCenter::AddListener("GameOver", onOver, m);
    ASSERT_NO_FATAL_FAILURE(table.Roll(2));
    ASSERT_NO_FATAL_FAILURE(table.Move(last));
    core::EventCenter::RemoveListener("GameOver", onOver, m);
    ASSERT_TRUE(table.Over());
    EXPECT_EQ(seen, std::vector<std::string>{"over:End"}) << "the game view handled it first, within the move";
    EXPECT_EQ(yellowWon, true);
    EXPECT_EQ(match::GameData::Instance()->winColor, Yellow);
    EXPECT_EQ(table.OpenPops(), 1u);
    table.Run(5);
    EXPECT_FALSE(table.WaitingForRoll()) << "no turn follows a win";
    EXPECT_TRUE(m->dice->ActiveSelf());
    EXPECT_EQ(m->dice->LocalPosition(), m->dicePos->Child(0)->LocalPosition());
    EXPECT_TRUE(m->dice->Child(0)->Child(2)->ActiveSelf());

    core::EventCenter::Dispatch("GameOver", {true});
    table.Frames(2);
    EXPECT_EQ(table.OpenPops(), 1u) << "a second GameOver opens nothing";

    int starts = 0;
    const auto onStart = core::EventHandler::Make([&](const engine::Args&) { ++starts; }, m->Id(), &starts);
    core::EventCenter::AddListener("GameStart", onStart, m);
    table.Replay();
    core::EventCenter::RemoveListener("GameStart", onStart, m);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(table.OpenPops(), 0u);
    for (Piece* p : table.AllPieces()) {
        EXPECT_TRUE(AtHome(p)) << p->GetNode()->Name();
        EXPECT_EQ(p->GetNode()->LocalScale(), (engine::Vec3{1, 1, 1}));
    }
    EXPECT_EQ(P(Yellow, 3)->GetNode()->Name(), "Yellow3");
    EXPECT_EQ(m->ludoPlayData.size(), 4u);
    EXPECT_FALSE(m->dice->ActiveSelf());
    table.Run(0.6);  // the replay's opening time already ran 0.3 s of the second
    EXPECT_FALSE(table.WaitingForRoll());
    table.Run(0.2);
    EXPECT_TRUE(table.WaitingForRoll());
}

}  // namespace
