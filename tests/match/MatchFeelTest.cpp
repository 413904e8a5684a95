/*
 * Plays on the real board and checks what a player sees and hears around a move: the die, the turn
 * line, stacks, trails, flights, panels, marks and keys. A typical test gives the turn to a
 * colour, places pieces, rolls a chosen face and then reads MatchFeel or the nodes. Faces count
 * from 0, so face 3 is four pips, and the expected steps follow from that. Time passes just when
 * the table runs frames, so effects can be examined halfway through. Further tests compare whole
 * matches at three speeds, judge dice counts and turn the screen in the middle of a match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/Random.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Image.hpp"
#include "match/BoardMarks.hpp"
#include "match/DiceStats.hpp"
#include "match/GameSettings.hpp"
#include "match/GameManager.hpp"
#include "match/GameSpeed.hpp"
#include "match/MatchFeel.hpp"
#include "match/MatchTable.hpp"
#include "match/OnTheBoard.hpp"
#include "match/Piece.hpp"

// What the board shows beside the turn flow, on the real board and the virtual clock.

using match::ColorEnum;
using match::Piece;
using matchtest::MatchTable;

namespace {

constexpr ColorEnum Yellow = ColorEnum::Yellow, Blue = ColorEnum::Blue, Red = ColorEnum::Red;

class MatchFeelTest : public matchtest::OnTheBoard {
protected:
    // Where a tap lands on the canvas for a point of the piece layer.
    engine::Vec2 CanvasAt(engine::Vec3 local) {
        // A temporary node of size 1 by 1 stands at the point, so the engine's own layout does the
        // conversion to canvas coordinates. It is destroyed before returning, so it does not stay
        // among the pieces.
        engine::Node* probe = m->pieceLayer->AddChild("Probe");
        probe->AddComponent<engine::LayoutRect>()->size = {1, 1};
        probe->SetLocalPosition(local);
        const engine::Vec2 at = engine::CanvasPositionOf(probe);
        engine::Node::Destroy(probe, true);
        return at;
    }
    // Yellow0 and Yellow1 share the ordinary cell of step 5 (Yellow0 walked there with a 2).
    void StackTwoYellows() {
        // The stack is made by a real move, not by placing both pieces on one cell: step 3 plus
        // two pips is step 5. The turn has moved on afterwards, so callers give it back to Yellow.
        ASSERT_NO_FATAL_FAILURE(table.TurnTo(Yellow));
        table.Place(P(Yellow, 0), 3);
        table.Place(P(Yellow, 1), 5);
        ASSERT_NO_FATAL_FAILURE(table.Roll(1));
        ASSERT_NO_FATAL_FAILURE(table.Move(P(Yellow, 0)));
        table.Run(0.5);
        ASSERT_TRUE(P(Yellow, 0)->IsStacked());
        ASSERT_TRUE(P(Yellow, 1)->IsStacked());
    }

};

TEST_F(MatchFeelTest, TheDieWaitingForItsRollShowsNoFace) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Blue));
    auto facesShown = [&] {
        int shown = 0;
        // The first child of the die holds the six face nodes; counting the active ones tells no
        // face from one face.
        for (size_t k = 0; k < 6; ++k) shown += m->dice->Child(0)->Child(k)->ActiveSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(facesShown(), 0);
    EXPECT_TRUE(m->Feel()->DieWaiting());
    ASSERT_NO_FATAL_FAILURE(table.Roll(3));  // nothing on the board: the turn passes
    ASSERT_NO_FATAL_FAILURE(table.RunUntil([&] { return table.WaitingForRoll(); }, 5));
    // Just the picture is cleared for the next seat; the number of the last face stays readable.
    EXPECT_EQ(m->currDiceIndex, 3) << "the face is kept";
    EXPECT_EQ(facesShown(), 0) << "the next seat does not see Blue's face as its own";
    table.Tap(m->dice.Get());
    // One frame lets the tap be handled, and by then the die no longer counts as waiting.
    table.Frames(1);
    EXPECT_FALSE(m->Feel()->DieWaiting());
    table.Run(0.3);
    EXPECT_EQ(facesShown(), 1) << "the rolled face shows";
}

TEST_F(MatchFeelTest, NoMoveShowsForTheWaitThenTheNextSeat) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Blue));
    EXPECT_EQ(m->Feel()->Line(), "Blue's turn");
    // Three pips bring no piece out of the yard, so Blue has nothing to move.
    m->ForceNextFace(2);
    table.Tap(m->dice.Get());
    table.Frames(1);
    table.Run(0.3);  // the result shows at 0.24 s
    EXPECT_EQ(m->Feel()->Line(), "No move");
    EXPECT_EQ(m->CurrentSeat()->color, Blue);
    // 0.3 and 0.46 make 0.76 s, just past the 0.74 s at which the pass is due (0.24 for the result
    // and 0.5 for the wait). A longer pause in the game would fail here.
    table.Run(0.46);  // the pass comes 0.5 s after the result, as it always did
    EXPECT_TRUE(table.WaitingForRoll());
    EXPECT_EQ(m->CurrentSeat()->color, Red);
    EXPECT_EQ(m->Feel()->Line(), "Red's turn");
}

TEST_F(MatchFeelTest, ASixSaysRollAgainAndPlaysItsSound) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Blue));
    // Earlier sounds are dropped so that the counts below belong to this one roll.
    table.ClearSounds();
    ASSERT_NO_FATAL_FAILURE(table.Roll(5));
    EXPECT_EQ(m->Feel()->Line(), "Roll again");
    EXPECT_EQ(table.Played("dice"), 1u);
    EXPECT_EQ(table.Played("six"), 1u);
    // The six brings Blue's piece out of the yard, and the turn stays with Blue.
    ASSERT_NO_FATAL_FAILURE(table.Move(P(Blue, 0)));
    EXPECT_EQ(m->CurrentSeat()->color, Blue);
    EXPECT_EQ(m->Feel()->Line(), "Roll again") << "still up while the same seat rolls again";
}

TEST_F(MatchFeelTest, APieceLeftAloneWhenAStackBreaksIsFullSizeAndCentred) {
    ASSERT_NO_FATAL_FAILURE(StackTwoYellows());
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Yellow));
    // Three pips take Yellow1 from step 5 to 8 and leave Yellow0 alone on the cell, which must
    // undo its smaller size and its offset.
    ASSERT_NO_FATAL_FAILURE(table.Roll(2));
    ASSERT_NO_FATAL_FAILURE(table.Move(P(Yellow, 1)));
    Piece* left = P(Yellow, 0);
    EXPECT_FALSE(left->IsStacked());
    EXPECT_EQ(left->GetNode()->LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(left->GetNode()->LocalPosition(), Cell(left));
}

TEST_F(MatchFeelTest, ATapOnTheMiddleOfAStackedCellMovesTheFirstMovablePiece) {
    ASSERT_NO_FATAL_FAILURE(StackTwoYellows());
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Yellow));
    ASSERT_NO_FATAL_FAILURE(table.Roll(2));
    ASSERT_TRUE(P(Yellow, 0)->IsClickable() && P(Yellow, 1)->IsClickable());
    // Stacked pieces stand off the centre of their cell. Cell gives the centre itself, a point
    // that belongs to neither piece, so this tap depends on the rule for the whole cell.
    const engine::Vec2 middle = CanvasAt(Cell(P(Yellow, 0)));
    // Press and release go through the pointer in separate frames, as a real tap does, so the hit
    // test is part of what is checked.
    table.Engine().Pointer().Down(middle);
    table.Frames(1);
    table.Engine().Pointer().Up(middle);
    table.Frames(1);
    // Once a piece is picked the choice is over and no piece stays clickable; if it still is, the
    // tap was lost.
    ASSERT_FALSE(P(Yellow, 0)->IsClickable()) << "the tap on the middle reached no piece";
    ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 10));
    // 5 and three pips make 8. Yellow1 could have moved as well, so its unchanged step shows that
    // the tap chose one piece.
    EXPECT_EQ(matchtest::StepOf(P(Yellow, 0)), 8) << "the first piece in turn order moved";
    EXPECT_EQ(matchtest::StepOf(P(Yellow, 1)), 5);
}

TEST_F(MatchFeelTest, TheTrailAppearsAndIsGoneAfterItsFade) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Blue));
    table.Place(P(Blue, 0), 3);
    // Three pips take Blue from step 3 to 6, so the trail has marks for steps 4, 5 and 6, the last
    // of them under the piece.
    ASSERT_NO_FATAL_FAILURE(table.Roll(2));
    ASSERT_NO_FATAL_FAILURE(table.Move(P(Blue, 0)));
    const match::BoardEffects& fx = m->Feel()->Effects();
    ASSERT_TRUE(fx.TrailShown());
    engine::Node* trail = m->GetNode()->FindChild("Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->ChildCount(), 3u) << "one mark per cell walked";
    EXPECT_EQ(trail->Child(2)->LocalPosition(), Cell(P(Blue, 0))) << "the trail ends where the piece stands";
    table.Run(match::BoardEffects::TrailFade / 2);
    EXPECT_TRUE(fx.TrailShown());
    // The other half of the fade plus a margin of 0.05 s, so that rounding to whole frames cannot
    // leave the trail up.
    table.Run(match::BoardEffects::TrailFade / 2 + 0.05);
    EXPECT_FALSE(fx.TrailShown());
    EXPECT_EQ(m->GetNode()->FindChild("Trail"), nullptr);
}

TEST_F(MatchFeelTest, ACapturedPieceFliesHomeOnAnArcAndEndsInItsYardSlot) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Blue));
    Piece* red = P(Red, 0);
    table.Place(P(Blue, 0), 3);  // cell 16
    table.Place(red, 44);        // cell 18, an ordinary cell
    // The cell is read before the capture, because afterwards the piece's record already says home
    // and no longer leads to it.
    const engine::Vec3 cell = Cell(red);
    table.ClearSounds();
    // Two pips take Blue from cell 16 to cell 18, where Red stands.
    ASSERT_NO_FATAL_FAILURE(table.Roll(1));
    ASSERT_NO_FATAL_FAILURE(table.Move(P(Blue, 0)));
    // Record and picture part here: the step is 0 as soon as the move ends, while the node is
    // still flying. Rules can go by the record without waiting for the effect.
    EXPECT_EQ(matchtest::StepOf(red), 0) << "the record is home at once";
    EXPECT_EQ(table.Played("eat"), 1u);
    const match::BoardEffects& fx = m->Feel()->Effects();
    ASSERT_EQ(fx.Flights(), 1u);
    const engine::Vec3 home = red->GetData()->homePos;
    EXPECT_NE(red->GetNode()->LocalPosition(), home) << "no jump: the piece sets out from the cell";
    table.Run(match::BoardEffects::FlightTime / 2);
    // Halfway it stands above the straight line from the cell to its spot.
    const engine::Vec3 mid = red->GetNode()->LocalPosition();
    // The midpoint of the straight line; at half the flight time the arc must be more than 10
    // units above it.
    const engine::Vec3 straight = cell + (home - cell) * 0.5f;
    EXPECT_GT(mid.y, straight.y + 10);
    EXPECT_EQ(fx.Flights(), 1u);
    table.Run(match::BoardEffects::FlightTime / 2 + 0.05);
    EXPECT_EQ(fx.Flights(), 0u);
    EXPECT_EQ(red->GetNode()->LocalPosition(), home);
    // The flight must end exactly on the yard slot at full size, with nothing left over from the
    // cell it came from.
    EXPECT_EQ(red->GetNode()->LocalScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(MatchFeelTest, ThePanelOfTheSeatToRollIsLitAndCountsItsPiecesHome) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Blue));
    const match::SeatPanels& panels = m->Feel()->Panels();
    ASSERT_EQ(panels.Count(), 4u);
    for (size_t s = 0; s < 4; ++s) EXPECT_EQ(panels.IsLit(s), m->ludoPlayData[s].color == Blue) << s;
    // Step 55 and two pips make 57, the finish, so this one move brings the piece home.
    table.Place(P(Blue, 0), 55);
    ASSERT_NO_FATAL_FAILURE(table.Roll(1));
    ASSERT_NO_FATAL_FAILURE(table.Move(P(Blue, 0)));
    // Panels are indexed by seat, not by colour, so the seat is looked up in the table.
    const size_t blue = *m->GetTable().SeatOf(Blue);
    EXPECT_EQ(panels.HomeText(blue), "Home 1 of 4");
    EXPECT_FALSE(panels.IsLit(blue)) << "the turn moved on";
}

TEST_F(MatchFeelTest, KeysRollFocusAndMove) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Yellow));
    table.Place(P(Yellow, 0), 3);
    table.Place(P(Yellow, 2), 10);
    auto press = [&](engine::Key k, bool shift = false) {
        table.Engine().Keys().Press({k, shift});
        table.Frames(1);
    };
    // Two pips leave the yard pieces out, so the movable ones are Yellow0 and Yellow2, and Tab has
    // one other piece to go to.
    m->ForceNextFace(1);
    press(engine::Key::Space);
    ASSERT_TRUE(table.RunUntil([&] { return table.Choosing(); }, 5));
    // The key press was used up by the roll; one still waiting could act again on the choice that
    // follows.
    EXPECT_EQ(table.Engine().Keys().HasPending(), false);
    press(engine::Key::Tab);  // from Yellow0 to Yellow2
    press(engine::Key::Enter);
    ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 10));
    EXPECT_EQ(matchtest::StepOf(P(Yellow, 0)), 3);
    // Yellow1 in its yard is skipped by Tab, and 10 and two pips make 12.
    EXPECT_EQ(matchtest::StepOf(P(Yellow, 2)), 12) << "Enter moved the focused piece";
}

TEST_F(MatchFeelTest, DigitsPickTheSeatsPieceByNumberWhenItMayMove) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Yellow));
    table.Place(P(Yellow, 1), 3);
    table.Place(P(Yellow, 3), 10);
    ASSERT_NO_FATAL_FAILURE(table.Roll(0));  // one pip: only the two on the board may move
    // The digits count from 1 and the pieces from 0, so Digit1 means Yellow0 and Digit4 means
    // Yellow3. The digit names a fixed piece, not a place among the movable ones.
    table.Engine().Keys().Press({engine::Key::Digit1, false});  // Yellow0 is in its yard
    table.Frames(2);
    EXPECT_TRUE(table.Choosing()) << "a piece that may not move is not picked";
    table.Engine().Keys().Press({engine::Key::Digit4, false});
    table.Frames(1);
    ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 10));
    // 10 and one pip make 11; the other movable piece stays at 3.
    EXPECT_EQ(matchtest::StepOf(P(Yellow, 3)), 11);
    EXPECT_EQ(matchtest::StepOf(P(Yellow, 1)), 3);
}

TEST_F(MatchFeelTest, AutoMoveMovesALoneChoiceWithoutATap) {
    match::GameSettings::SetAutoMove(true);
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Yellow));
    table.Place(P(Yellow, 2), 7);
    // Three pips leave Yellow2 as the one piece that may move, which is the case the setting acts
    // on.
    m->ForceNextFace(2);
    table.Tap(m->dice.Get());
    table.Frames(1);
    // This shows that the roll has begun. Without it the wait below could end at once on the state
    // before the tap.
    ASSERT_FALSE(m->CanRollDice());
    ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 10)) << "the lone choice moved by itself";
    // 7 and three pips make 10, reached without a tap on the piece.
    EXPECT_EQ(matchtest::StepOf(P(Yellow, 2)), 10);
    EXPECT_NE(m->CurrentSeat()->color, Yellow);
}

TEST_F(MatchFeelTest, ColourBlindMarksGoOnPiecesYardsColumnsAndPanels) {
    // A node that was never made counts as not shown, so the same check works before and after the
    // marks exist.
    auto shown = [&](engine::Node* n) { return n && n->ActiveInHierarchy(); };
    auto pieceMark = [&](Piece* p) { return p->GetNode()->Child(0)->FindChild("MarkSpot"); };
    EXPECT_FALSE(shown(pieceMark(P(Red, 0)))) << "off by default";
    match::GameSettings::SetColorBlind(true);  // announced: the board follows at once
    for (Piece* p : table.AllPieces()) EXPECT_TRUE(shown(pieceMark(p))) << p->GetNode()->Name();
    engine::Node* yards = m->GetNode()->FindChild(match::BoardMarks::YardMarksName);
    ASSERT_TRUE(shown(yards));
    // Each colour has six marks: one for the yard and five for its column.
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(yards->Child(c)->ChildCount(), 6u) << "the yard and five column cells";
    EXPECT_EQ(pieceMark(P(Red, 0))->Child(0)->GetComponent<engine::Image>()->shape, engine::Shape::Triangle);
    EXPECT_TRUE(shown(m->Feel()->Panels().Panel(0)->FindChild("MarkSpot")));
    // Turning the setting off must hide the marks on pieces and yards in the running match,
    // without a new setup.
    match::GameSettings::SetColorBlind(false);
    EXPECT_FALSE(shown(pieceMark(P(Red, 0))));
    EXPECT_FALSE(shown(yards));
}

// The same match, by the same picks, at each speed: the same rolls, moves and winner, in fewer frames.
TEST(MatchSpeedTest, EverySpeedPlaysTheSameMatchFasterThanTheLast) {
    // What one match leaves to compare: a line for each decision, the number of frames it took and
    // the winner.
    struct Run {
        std::vector<std::string> log;
        uint64_t frames = 0;
        ColorEnum winner = Yellow;
    };
    auto play = [](match::GameSpeed::Speed speed) {
        Run run;
        MatchTable table;
        // Speed and seed are set before the game is entered, and the seed is the same for all
        // three runs, so a difference in the log can come from the speed alone.
        match::GameSpeed::Set(speed);
        core::Random::FixSeed(5);
        EXPECT_TRUE(table.EnterGame());
        match::GameManager* m = table.Manager();
        const uint64_t first = table.Engine().FrameCount();
        // The guard ends a match that never finishes, and the check after the loop then reports
        // it.
        for (int guard = 0; guard < 3000 && !table.Over(); ++guard) {
            // EXPECT is used because the ASSERT macros return without a value, and this lambda has
            // to return a Run.
            EXPECT_TRUE(table.RunUntil([&] { return table.WaitingForRoll() || table.Choosing() || table.Over(); }, 30));
            if (table.Over()) break;
            // The line is written before the key is pressed and holds the seat, the last face and
            // the steps of all pieces. The first place where two runs part therefore shows as a
            // differing entry.
            std::string line = std::string(match::ColorName(m->CurrentSeat()->color)) + " " +
                               std::to_string(m->currDiceIndex);
            for (Piece* p : table.AllPieces()) line += " " + std::to_string(matchtest::StepOf(p));
            run.log.push_back(line);
            table.Engine().Keys().Press({engine::Key::Enter, false});  // rolls, or moves the first movable piece
            table.Frames(1);
        }
        EXPECT_TRUE(table.Over());
        // Counted from the first frame after entering, so loading the board does not blur the
        // comparison.
        run.frames = table.Engine().FrameCount() - first;
        run.winner = match::GameData::Instance()->winColor;
        return run;
    };
    const Run normal = play(match::GameSpeed::Speed::Normal);
    const Run fast = play(match::GameSpeed::Speed::Fast);
    const Run instant = play(match::GameSpeed::Speed::Instant);
    EXPECT_EQ(fast.log, normal.log);
    EXPECT_EQ(instant.log, normal.log);
    EXPECT_EQ(fast.winner, normal.winner);
    EXPECT_EQ(instant.winner, normal.winner);
    EXPECT_LT(fast.frames, normal.frames);
    EXPECT_LT(instant.frames, fast.frames);
    std::printf("frames to the end: Normal %llu, Fast %llu, Instant %llu\n",
                static_cast<unsigned long long>(normal.frames), static_cast<unsigned long long>(fast.frames),
                static_cast<unsigned long long>(instant.frames));
}

// 600 seeded rolls of the game's own die: the counts a match keeps, and the line a player reads.
TEST(DiceStatsTest, FairnessLineOnSixHundredSeededRolls) {
    // The engine has to exist before the statistics are used, and it begins with no counts from an
    // earlier match.
    testing_support::TestEngine engine;
    core::Random::FixSeed(2024);
    match::DiceStats& stats = match::DiceStats::Instance();
    stats.StartMatch();
    const ColorEnum seats[] = {Yellow, Blue, Red, ColorEnum::Green};
    // The seats take turns, so each gets 150 of the 600 rolls; the total adds them together again.
    for (int i = 0; i < 600; ++i) stats.Record(seats[i % 4], core::Random::PlatformRange(0, 6));
    const auto total = stats.ThisMatchTotal();
    int64_t sum = 0;
    for (int64_t c : total) sum += c;
    EXPECT_EQ(sum, 600);
    EXPECT_EQ(match::DiceStats::AllTimeTotal(), total) << "a first match on this device is all there is";
    const std::string line = match::DiceStats::FairnessLine(total);
    // Searching backwards from position 0 finds the text at the very start or not at all, so this
    // tests the beginning and leaves the digits of p open.
    EXPECT_EQ(line.rfind("These rolls look fair: p = 0.", 0), 0u) << line;
    stats.StartMatch();
    EXPECT_EQ(stats.ThisMatchTotal(), match::DiceStats::Counts{});
    EXPECT_EQ(match::DiceStats::AllTimeTotal(), total) << "all-time counts outlive the match";
}

TEST(DiceStatsTest, FairnessLineWords) {
    using Counts = match::DiceStats::Counts;
    // In the worked example 60 rolls give 10 expected for each face. The squared differences 25,
    // 4, 1, 4, 0 and 100 add up to 134, and divided by 10 that is a chi-square of 13.4. With five
    // degrees of freedom p is about 0.02, which still reads as fair. The loaded row comes to
    // 155.8, far below p = 0.01.
    struct Case {
        const char* name;
        Counts counts;
        std::string line;
    } cases[] = {
        {"too few", {3, 2, 4, 1, 5, 2}, "Too few rolls to judge yet (17 so far)"},
        {"even", {10, 10, 10, 10, 10, 10}, "These rolls look fair: p = 1.00"},
        {"a worked example", {5, 8, 9, 8, 10, 20}, "These rolls look fair: p = 0.02"},
        {"loaded", {2, 3, 2, 4, 3, 46}, "These rolls look uneven: p < 0.01"},
    };
    for (const Case& c : cases) EXPECT_EQ(match::DiceStats::FairnessLine(c.counts), c.line) << c.name;
}

}  // namespace

namespace {

// The screen turns in the middle of a match: the board takes its upright place and comes back, the pieces keep
// their cells and records, the panels sit beside their seats' new corners, and the match plays on.
TEST_F(MatchFeelTest, TurningTheScreenMidMatchReLaysTheBoardAndLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Blue));
    table.Place(P(Blue, 0), 20);
    table.Place(P(Yellow, 2), 30);
    struct Seen {
        int32_t step;
        engine::Vec3 local;
    };
    const auto look = [&] {
        std::vector<Seen> out;
        for (Piece* p : table.AllPieces()) out.push_back({matchtest::StepOf(p), p->GetNode()->LocalPosition()});
        return out;
    };
    // Steps and positions are taken before the screen turns and serve as the reference for both
    // passes of the loop.
    const std::vector<Seen> before = look();
    const engine::Vec3 wideScale = m->GetNode()->LocalScale();
    const size_t blue = *m->GetTable().SeatOf(Blue);
    // The children of dicePos are indexed by colour, the panels by seat. A panel counts as beside
    // its corner when the two have the same height.
    const auto besideCorner = [&](ColorEnum c) {
        const engine::Node* panel = m->Feel()->Panels().Panel(*m->GetTable().SeatOf(c));
        const engine::Node* corner = m->dicePos->Child(static_cast<size_t>(c));
        return panel && std::abs(panel->LocalPosition().y - corner->LocalPosition().y) < 1e-3f;
    };

    // Upright first, then back to wide, so the second pass also checks that nothing is left over
    // from the first.
    for (const engine::Vec2 canvas : {engine::Vec2{1080, 2399}, engine::Vec2{1920, 1080}}) {
        SCOPED_TRACE(canvas.y > canvas.x ? "upright" : "wide again");
        table.Engine().SetCanvasSize(canvas);
        table.Frames(2);
        const std::vector<Seen> after = look();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].step, before[i].step) << i;
            // Positions are local to the board, so a change of the board's scale or place must not
            // alter them.
            EXPECT_NEAR((after[i].local - before[i].local).Length(), 0, 1e-3f) << "board units keep the cells " << i;
        }
        if (canvas.y > canvas.x)
            EXPECT_GT(m->GetNode()->LocalScale().x, wideScale.x) << "the board across the upright screen";
        else
            EXPECT_FLOAT_EQ(m->GetNode()->LocalScale().x, wideScale.x);
        EXPECT_TRUE(besideCorner(Blue));
        EXPECT_TRUE(besideCorner(Yellow));
        EXPECT_TRUE(m->Feel()->Panels().IsLit(blue)) << "the seat to roll is still lit";
        // Child 1 is Blue's corner, where the die has to follow when the corners move.
        const engine::Vec3 die = m->dice->LocalPosition(), corner = m->dicePos->Child(1)->LocalPosition();
        EXPECT_NEAR((die - corner).Length(), 0, 1e-3f) << "the die waits in Blue's corner";
        EXPECT_TRUE(table.WaitingForRoll());
    }
    // A normal move after both turns shows that the match still accepts input: 20 and four pips
    // make 24.
    ASSERT_NO_FATAL_FAILURE(table.Roll(3));
    ASSERT_NO_FATAL_FAILURE(table.Move(P(Blue, 0)));
    EXPECT_EQ(matchtest::StepOf(P(Blue, 0)), 24);  // face 3 is four pips
}

}  // namespace
