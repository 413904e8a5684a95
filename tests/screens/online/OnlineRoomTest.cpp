/*
 * Feeds an OnlineRoom hand-made server messages and checks what a screen could read from it:
 * phase, seat notes, deadline ring, emotes and dice line. Each test starts from Heard, a room
 * already joined and waiting, which also collects what the room sends. The dice test replays a
 * whole match through OnOutcome. That match and its commitment come from the same head and seed,
 * so a case fails the check only through what it changes itself. Times are plain numbers passed
 * in, so nothing here waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "match/record/MatchJournal.hpp"
#include "online/SeedProof.hpp"
#include "screens/online/DiceProof.hpp"
#include "screens/online/OnlineRoom.hpp"

// A room as the screens hear it: its waiting room, its match's outcomes and the dice's proof at the end.

using screens::OnlineRoom;

namespace {

constexpr int32_t Yellow = 0, Red = 2;
const char* const Code = "K7QX2M";
const char* const Nonce = "77b87c6e4f6546b3d5b9c918af69e17e";
constexpr uint64_t Seed = 5968014472838675902ull;

std::vector<online::SeatView> TwoSeats() {
    return {{Yellow, "person", "", "Ann", true, true, false},
            {Red, "computer", "hard", "Computer", false, false, false}};
}

// Both the played journal and the commitment are built from this head. If the two were given
// different heads, the cases that expect checked dice would fail.
match::MatchRecord Head() {
    match::MatchRecord head;
    head.seats = {{Yellow, false, "", "Ann"}, {Red, true, "hard", "Computer"}};
    head.seed = Seed;
    head.allowUndo = false;
    return head;
}

// A whole match played from the seed, as the server's outcomes: every roll drawn, the first legal piece moved.
std::vector<online::OutcomeView> PlayedFromTheSeed() {
    std::string error;
    auto j = match::MatchJournal::Begin(Head(), error);
    EXPECT_TRUE(j) << error;
    std::vector<online::OutcomeView> out;
    // Numbers start at 1 and have no gaps, so played[i].seq is i + 1. The reconnect cases below
    // count on that.
    uint64_t seq = 0;
    // The size limit keeps a match that never ends from hanging the test.
    while (j && !j->State().Over() && out.size() < 5000) {
        const int32_t color = j->State().ColorOf(j->State().seat);
        const auto rolled = j->Roll().outcome;
        online::OutcomeView r;
        r.seq = ++seq;
        r.kind = "rolled";
        r.color = color;
        r.pips = rolled.pips;
        r.passed = rolled.passed != match::model::PassReason::None;
        r.turn = online::TurnView{seq, j->State().ColorOf(j->State().seat), "roll", {}, 20000};
        out.push_back(r);
        // A passed roll leaves no piece to move, so reading moves[0] below would be out of range.
        if (r.passed) continue;
        const int32_t piece = rolled.moves[0];
        (void)j->Play(piece);
        online::OutcomeView m;
        m.seq = ++seq;
        m.kind = "moved";
        m.color = color;
        m.pips = rolled.pips;
        m.piece = piece;
        // The move that ends the match carries no turn, as nobody is to act after it.
        if (!j->State().Over()) m.turn = online::TurnView{seq, j->State().ColorOf(j->State().seat), "roll", {}, 20000};
        out.push_back(m);
    }
    return out;
}

// Must stay where it was built: the room's callback holds `this`, so a copied Heard would still
// write to the first one's list. `sent` is declared before `room`, so it exists before the room
// can call back and outlives it.
struct Heard {
    std::vector<online::ClientMessage> sent;
    OnlineRoom room{[this](const online::ClientMessage& m) { sent.push_back(m); }, true};
    Heard() {
        room.SetDiceCheck(screens::DiceProof);
        room.OnJoined({Code, Yellow, ""});
        online::RoomState s;
        s.code = Code;
        s.phase = "waiting";
        s.seats = TwoSeats();
        room.OnState(s, 0);
    }
};

TEST(OnlineRoom, TheWaitingRoomShowsItsSeatsAndLetsItsMakerStart) {
    Heard h;
    EXPECT_EQ(h.room.CurrentPhase(), OnlineRoom::Phase::Waiting);
    EXPECT_EQ(h.room.Code(), Code);
    EXPECT_EQ(h.room.MyColor(), Yellow);
    EXPECT_EQ(h.room.SeatNote(Red), "computer");
    ASSERT_TRUE(h.room.CanStart());
    h.room.Start();
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<online::StartMatch>(h.sent[0]));

    h.room.OnStarted({0, std::string(64, 'a'), Red});
    EXPECT_EQ(h.room.CurrentPhase(), OnlineRoom::Phase::Playing);
    EXPECT_EQ(h.room.TurnColor(), Red);
    // Start is called again while playing; the count of sent messages must stay at one.
    h.room.Start();
    EXPECT_EQ(h.sent.size(), 1u) << "a started match is not started again";
}

TEST(OnlineRoom, TheDeadlineRingAndTheSeatNotesFollowTheServer) {
    Heard h;
    // Twenty seconds heard at 1000 put the deadline at 21000. At 6000 there are 15000 of 20000 ms
    // left, which is 0.75; at 99000 the value stops at 0 instead of going negative.
    h.room.OnTurn({3, Yellow, "roll", {}, 20000}, 1000);
    EXPECT_FLOAT_EQ(*h.room.TurnLeft(1000), 1.0f);
    EXPECT_FLOAT_EQ(*h.room.TurnLeft(6000), 0.75f);
    EXPECT_FLOAT_EQ(*h.room.TurnLeft(99000), 0.0f) << "never below empty";
    // A turn without a time gives an empty result, which is not the same as a ring that has run
    // down to 0.
    h.room.OnTurn({4, Yellow, "roll", {}, std::nullopt}, 7000);
    EXPECT_FALSE(h.room.TurnLeft(7000)) << "no ring while the computer plays the seat";

    auto seats = TwoSeats();
    seats[0].present = false;
    seats[0].autoPlayed = true;
    h.room.OnSeats({seats});
    EXPECT_EQ(h.room.SeatNote(Yellow), "played by the computer");
    EXPECT_TRUE(h.room.MineAutoPlayed());

    h.room.OnEmote({Red, "good-luck"}, 1000);
    // The emote was heard at 1000. It still shows in the last millisecond of its span and is gone
    // exactly when EmoteMs have passed.
    EXPECT_EQ(h.room.Emotes(1000 + OnlineRoom::EmoteMs - 1).size(), 1u);
    EXPECT_TRUE(h.room.Emotes(1000 + OnlineRoom::EmoteMs).empty()) << "an emote shows for a while, then goes";
}

TEST(OnlineRoom, TheResultSaysWhetherEveryRollCameFromTheCommittedSeed) {
    const auto played = PlayedFromTheSeed();
    ASSERT_FALSE(played.empty());
    const std::string commitment = online::SeedProof::Commitment(Code, Head(), Seed, Nonce);
    // One way the end of a match can look to this client. The row changes only the revealed seed,
    // one roll or what the client heard; the match underneath is the same.
    struct Case {
        const char* what;
        std::string revealedSeed;
        // An index into `played`, not an outcome number. Index 0 is sure to be a roll, because a
        // match opens with one.
        int tamperedRoll;  // -1: none
        bool joinedLate;
        // Here -1 means no reconnect at all, while 0 means a reconnect whose state matches the
        // last outcome heard.
        int skipped;       // outcomes a reconnect's state jumps over, after the tenth
        std::string line;  // what the line begins with
    };
    const Case cases[] = {
        {"every roll drawn from the committed seed", std::to_string(Seed), -1, false, -1, "Dice checked: every roll"},
        {"a reconnect that missed nothing", std::to_string(Seed), -1, false, 0, "Dice checked: every roll"},
        {"another seed revealed at the end", std::to_string(Seed + 1), -1, false, -1,
         "Dice check FAILED: the revealed"},
        {"a roll the seed does not give", std::to_string(Seed), 0, false, -1, "Dice check FAILED: roll 1 showed"},
        {"a screen that came in after the start", std::to_string(Seed), -1, true, -1, "Dice not checked"},
        {"a reconnect whose state jumped over rolls", std::to_string(Seed), -1, false, 2, "Dice not checked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Heard h;
        if (c.joinedLate) {
            // The first thing this room hears of the match is a state already at outcome 7. It
            // never heard the match start, so it must not claim to have checked the rolls.
            online::RoomState s;
            s.seq = 7;
            s.code = Code;
            s.phase = "playing";
            s.seats = TwoSeats();
            s.commitment = commitment;
            s.match.steps.assign(2, {0, 0, 0, 0});
            h.room.OnState(s, 0);
        } else {
            h.room.OnStarted({0, commitment, played[0].color});
        }
        for (size_t i = 0; i < played.size(); ++i) {
            if (c.skipped >= 0 && i == 10) {
                online::RoomState s;
                // played[9] has number 10. With 2 skipped the state says 12 and `i` moves from 10
                // to 12, so the next outcome heard is 13 and two were never seen. With 0 skipped
                // the next is 11, with no gap.
                s.seq = played[9].seq + static_cast<uint64_t>(c.skipped);
                s.code = Code;
                s.phase = "playing";
                s.seats = TwoSeats();
                s.match.steps.assign(2, {0, 0, 0, 0});
                h.room.OnState(s, 0);
                i += static_cast<size_t>(c.skipped);
            }
            online::OutcomeView o = played[i];
            // This gives another valid face whatever was rolled: 3 becomes 4 and 6 becomes 1. The
            // roll is therefore wrong only against the seed, not out of range.
            if (static_cast<int>(i) == c.tamperedRoll) o.pips = o.pips % 6 + 1;
            h.room.OnOutcome(o, 0);
        }
        EXPECT_TRUE(h.room.DiceLine().empty()) << "nothing is said before the seed is revealed";
        h.room.OnEnd({"won", played.back().color, c.revealedSeed, Nonce, commitment});
        EXPECT_EQ(h.room.CurrentPhase(), OnlineRoom::Phase::Over);
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the line may vary.
        EXPECT_EQ(h.room.DiceLine().rfind(c.line, 0), 0u) << h.room.DiceLine();
    }
}

}  // namespace
