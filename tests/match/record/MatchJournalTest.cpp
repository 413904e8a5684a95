#include "match/record/MatchJournal.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/model/RandomPolicy.hpp"

namespace {

using match::MatchJournal;
using match::MatchRecord;
using match::model::MatchState;
using match::model::PassReason;

constexpr bool Person = false;
constexpr bool Computer = true;

MatchRecord Head(std::vector<bool> computers, uint64_t seed, std::vector<std::string> rules = {}) {
    MatchRecord r;
    for (size_t i = 0; i < computers.size(); ++i)
        r.seats.push_back({static_cast<int32_t>(i), computers[i], computers[i] ? "easy" : "", "Seat"});
    r.rules = std::move(rules);
    r.seed = seed;
    return r;
}

MatchJournal Begin(const MatchRecord& head) {
    std::string error;
    auto j = MatchJournal::Begin(head, error);
    EXPECT_TRUE(j) << error;
    return *j;
}

// Plays one turn: a roll and, when it can be played, a random legal move. Returns the state right after the roll.
MatchState Turn(MatchJournal& j, match::model::RandomStream& choices) {
    const auto rolled = j.Roll();
    const MatchState afterRoll = j.State();
    if (rolled.outcome.passed == PassReason::None) {
        match::model::RandomPolicy policy;
        const auto moves = match::model::MatchModel::LegalMoves(j.State(), j.Rules());
        EXPECT_TRUE(j.Play(policy.Choose(j.State(), j.Rules(), moves, choices)));
    }
    return afterRoll;
}

MatchJournal Rebuilt(const MatchRecord& record) {
    std::string error;
    auto j = MatchJournal::Rebuild(MatchRecord::Parse(MatchRecord::Serialize(record)).record.value(), error);
    EXPECT_TRUE(j) << error;
    return j ? *j : Begin(record);
}

// The summary agrees with what the state and the record show: the pieces each seat has home, the sixes each
// rolled, one turn a roll.
void ExpectTallyFits(const MatchJournal& j) {
    const auto& tally = j.Tally();
    const MatchRecord record = j.Record();
    EXPECT_EQ(tally.turns, static_cast<int32_t>(record.moves.size() + (record.rolled ? 1 : 0)));
    std::vector<int32_t> sixes(4, 0);
    for (size_t i = 0; i < record.moves.size(); ++i)
        if (record.moves[i].face == 6) ++sixes[static_cast<size_t>(j.SeatOfMove(i))];
    for (int32_t seat = 0; seat < j.State().SeatCount(); ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        int32_t home = 0;
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) home += j.State().Step(seat, p) == 57 ? 1 : 0;
        EXPECT_EQ(tally.seats[static_cast<size_t>(seat)].home, home);
        if (!record.rolled) {
            EXPECT_EQ(tally.seats[static_cast<size_t>(seat)].sixes, sixes[static_cast<size_t>(seat)]);
        }
    }
}

// Every record written along whole matches, at every roll and every move, rebuilds to the very state it was
// written from, and the rebuilt match plays on to the same end.
TEST(MatchJournalTest, EveryRecordOfAMatchRebuildsItsStateAndPlaysOnTheSame) {
    const std::vector<std::vector<std::string>> ruleSets = {
        {},
        {"capture-rolls-again", "third-six-loses-turn"},
        {"quick-start", "exact-finish", "leave-on-one", "play-for-places"}};
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        const auto& rules = ruleSets[seed % ruleSets.size()];
        MatchJournal j = Begin(Head(std::vector<bool>(2 + seed % 3, Computer), seed, rules));
        match::model::RandomStream choices{seed, 0};
        int checked = 0;
        while (!j.State().Over()) {
            const auto rolled = j.Roll();
            ASSERT_NE(rolled.outcome.pips, 0);
            if (checked++ % 7 == 0) {
                const MatchJournal rebuilt = Rebuilt(j.Record());
                EXPECT_EQ(rebuilt.State(), j.State()) << "after a roll";
                EXPECT_EQ(rebuilt.Tally(), j.Tally()) << "the summary is rebuilt with the match";
            }
            if (rolled.outcome.passed != PassReason::None) continue;
            const auto moves = match::model::MatchModel::LegalMoves(j.State(), j.Rules());
            match::model::RandomPolicy policy;
            ASSERT_TRUE(j.Play(policy.Choose(j.State(), j.Rules(), moves, choices)));
            if (checked % 5 == 0) {
                // Continue from here and play both to the end with the same choices.
                MatchJournal resumed = Rebuilt(j.Record());
                ASSERT_EQ(resumed.State(), j.State());
                MatchJournal original = j;
                match::model::RandomStream a = choices, b = choices;
                while (!original.State().Over()) Turn(original, a);
                while (!resumed.State().Over()) Turn(resumed, b);
                EXPECT_EQ(resumed.State(), original.State());
                EXPECT_EQ(resumed.Record(), original.Record());
            }
        }
        const MatchRecord done = j.Record();
        EXPECT_TRUE(done.finished);
        EXPECT_FALSE(done.rolled);
        EXPECT_EQ(Rebuilt(done).State(), j.State());
        ExpectTallyFits(j);
        if (seed % 3 == 2) {
            EXPECT_EQ(j.State().placed, j.State().SeatCount()) << "every place is known";
        }
    }
}

TEST(MatchJournalTest, ForcedFacesReplayWithoutMovingTheDraws) {
    MatchJournal j = Begin(Head({Person, Person}, 5));
    const auto counter = j.State().die.counter;
    const auto r = j.Roll(3);  // every piece is at home: the turn passes
    EXPECT_EQ(r.outcome.passed, PassReason::NoMove);
    EXPECT_EQ(j.State().die.counter, counter);
    j.Roll(6);
    ASSERT_TRUE(j.Play(2));
    j.Roll();
    const MatchRecord rec = j.Record();
    EXPECT_TRUE(rec.moves[0].forced && rec.moves[1].forced);
    EXPECT_EQ(rec.moves[0].piece, MatchRecord::Passed);
    EXPECT_EQ(Rebuilt(rec).State(), j.State());
}

// Records that read well but do not fit the rules or their digest: each says where it goes wrong.
TEST(MatchJournalTest, RecordsThatDoNotReplayAreRefusedWithTheirReason) {
    MatchJournal j = Begin(Head({Person, Person}, 11));
    j.Roll(6);
    ASSERT_TRUE(j.Play(0));
    j.Roll(4);
    ASSERT_TRUE(j.Play(0));
    const MatchRecord good = j.Record();
    ASSERT_EQ(good.moves.size(), 2u);
    const int drawn = Begin(Head({Person, Person}, 11)).Roll().outcome.pips;
    ASSERT_NE(drawn, 6) << "the case of an unforced six needs a seed whose first draw is not a six";

    struct Case {
        const char* name;
        void (*edit)(MatchRecord&);
        std::string error;
    };
    const std::vector<Case> cases = {
        {"digest of another state", [](MatchRecord& r) { r.digest = "0000000000000000"; },
         "does not replay to its digest"},
        {"another piece", [](MatchRecord& r) { r.moves[1].piece = 1; }, "has move 2 with a piece that cannot move"},
        {"a face the die did not give", [](MatchRecord& r) { r.moves[0].forced = false; },
         "has move 1 with a 6 where the die gives " + std::to_string(drawn)},
        {"a pass of a playable roll", [](MatchRecord& r) { r.moves[1].piece = MatchRecord::Passed; },
         "has move 2 passing a roll that can be played"},
        {"a rule this game lacks", [](MatchRecord& r) { r.rules = {"roll-twice"}; },
         "uses the unknown rule roll-twice"},
        {"marked finished", [](MatchRecord& r) { r.finished = true; }, "is marked finished but the match goes on"},
        {"colours twice", [](MatchRecord& r) { r.seats[1].color = r.seats[0].color; }, "has no sound table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchRecord bad = good;
        c.edit(bad);
        std::string error;
        EXPECT_FALSE(MatchJournal::Rebuild(bad, error));
        EXPECT_EQ(error, c.error);
    }
    // A waiting roll the die does not give.
    MatchRecord bad = good;
    bad.rolled = MatchRecord::Roll{7 - Rebuilt(good).Roll().outcome.pips, false};
    std::string error;
    EXPECT_FALSE(MatchJournal::Rebuild(bad, error));
    EXPECT_EQ(error, "has a waiting roll that does not fit");
}

TEST(MatchJournalTest, AMoveAfterTheWinIsRefused) {
    MatchJournal j = Begin(Head({Computer, Computer}, 3));
    match::model::RandomStream choices{3, 0};
    while (!j.State().Over()) Turn(j, choices);
    MatchRecord rec = j.Record();
    rec.moves.push_back({6, 0, true});
    std::string error;
    EXPECT_FALSE(MatchJournal::Rebuild(rec, error));
    EXPECT_EQ(error, "has move " + std::to_string(rec.moves.size()) + " after the match was won");
}

// Undo goes back to the roll of the last person's move: that face waits again, the die's draws stand where
// they stood right after it, and everything after it (computers' moves, passes) is gone.
TEST(MatchJournalTest, UndoTakesBackToThePersonsLastRollAndKeepsItsFace) {
    struct Case {
        const char* name;
        std::vector<bool> computers;
        int turns;  // played before undoing
        int undos;
    };
    const std::vector<Case> cases = {
        {"a person then three computers", {Person, Computer, Computer, Computer}, 40, 1},
        {"a person then three computers, twice", {Person, Computer, Computer, Computer}, 60, 2},
        {"two people in a row", {Person, Person}, 30, 1},
        {"two people, each undone", {Person, Person}, 30, 2},
        {"a person among computers back to the start", {Computer, Person, Computer}, 50, 1000},
        {"four people back to the start", {Person, Person, Person, Person}, 25, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every seat starts with a piece out, so people have moves from the first turn.
        MatchJournal j = Begin(Head(c.computers, 21, {"quick-start"}));
        match::model::RandomStream choices{21, 0};
        std::vector<MatchState> personRolls;  // the state right after each roll a person then played
        for (int t = 0; t < c.turns && !j.State().Over(); ++t) {
            const int32_t seat = j.State().seat;
            const size_t before = j.MoveCount();
            const MatchState afterRoll = Turn(j, choices);
            const bool moved = j.MoveCount() == before + 1 && j.Record().moves.back().piece != MatchRecord::Passed;
            if (moved && !j.SeatIsComputer(seat)) personRolls.push_back(afterRoll);
        }
        ASSERT_FALSE(j.State().Over());
        ASSERT_GE(personRolls.size(), 2u);
        const int undos = std::min<int>(c.undos, static_cast<int>(personRolls.size()));
        for (int u = 0; u < undos; ++u) ASSERT_TRUE(j.Undo());
        const MatchState& expected = personRolls[personRolls.size() - static_cast<size_t>(undos)];
        EXPECT_EQ(j.State(), expected);
        EXPECT_EQ(j.State().die, expected.die) << "the draws stand where they stood";
        ASSERT_TRUE(j.Record().rolled);
        EXPECT_EQ(j.Record().rolled->face, expected.pips) << "the face waits again";
        EXPECT_FALSE(j.SeatIsComputer(j.State().seat));
        if (undos == static_cast<int>(personRolls.size())) {
            EXPECT_FALSE(j.CanUndo());
            EXPECT_FALSE(j.Undo());
        }
        // What is left after an undo is itself a record that continues, and its summary counts what is left.
        EXPECT_EQ(Rebuilt(j.Record()).State(), j.State());
        EXPECT_EQ(Rebuilt(j.Record()).Tally(), j.Tally());
        // The turn goes on with the same face: another piece may be chosen, no new roll is drawn.
        EXPECT_EQ(j.Roll().outcome.pips, 0);
    }
}

TEST(MatchJournalTest, NothingToUndoAtATableOfComputers) {
    MatchJournal j = Begin(Head({Computer, Computer, Computer}, 8));
    match::model::RandomStream choices{8, 0};
    for (int t = 0; t < 30; ++t) Turn(j, choices);
    EXPECT_FALSE(j.CanUndo());
    const MatchState before = j.State();
    EXPECT_FALSE(j.Undo());
    EXPECT_EQ(j.State(), before);
}

}  // namespace

namespace {

// A position laid out by hand goes on from where it stands, with its waiting roll, and is never undone past it;
// one that does not fit the table or the rules is refused.
TEST(MatchJournalFrom, PlaysOnFromALaidOutPositionAndRefusesWhatCannotBe) {
    const MatchRecord head = Head({Person, Person}, 8);
    MatchState laid = Begin(head).State();
    laid.steps[0] = 20;
    laid.steps[4] = 30;
    laid.pips = 3;
    std::string error;
    auto j = MatchJournal::From(head, laid, error);
    ASSERT_TRUE(j) << error;
    EXPECT_EQ(j->State(), laid);
    ASSERT_TRUE(j->Play(0));
    EXPECT_EQ(j->State().Step(0, 0), 23);
    EXPECT_FALSE(j->CanUndo());
    EXPECT_FALSE(j->UndoSeat());
    EXPECT_FALSE(j->Undo());

    MatchState twoColoursOnOneCell = laid;
    twoColoursOnOneCell.steps[4] = 7;  // seat 1's step 7 is ring cell 20, where seat 0's piece stands
    EXPECT_FALSE(MatchJournal::From(head, twoColoursOnOneCell, error));
    EXPECT_NE(error.find("unsound"), std::string::npos) << error;
    const MatchState otherTable = Begin(Head({Person, Person, Person}, 8)).State();
    EXPECT_FALSE(MatchJournal::From(head, otherTable, error));
}

}  // namespace
