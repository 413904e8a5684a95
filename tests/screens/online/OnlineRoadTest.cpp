/*
 * Plays the game's online screens from HomeView to the result against a server held in memory. A
 * tap becomes a ClientMessage; FakeServer runs it through a TurnFlow and queues the outcomes, and
 * its Pump hands them to the OnlineRoom that the screens show. The fixture registers a factory
 * with OnlinePlay and keeps a pointer to the server it makes, so tests can read what was heard or
 * cause trouble. Connectable must come before the online pop-up is used, and a match must be
 * started before Back.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "screens/ScreenTestKit.hpp"
#include "core/utils/Random.hpp"
#include "engine/SceneManager.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameView.hpp"
#include "match/MatchProbe.hpp"
#include "match/flow/TurnFlow.hpp"
#include "match/model/MatchModel.hpp"
#include "match/record/MatchRecorder.hpp"
#include "online/SeedProof.hpp"
#include "screens/HomeView.hpp"
#include "screens/SettlementPop.hpp"
#include "screens/online/OnlinePlay.hpp"
#include "screens/online/OnlineOverlay.hpp"
#include "screens/online/OnlinePop.hpp"
#include "screens/online/RoomPop.hpp"
#include "ui/UIManager.hpp"

// The game's screens in a room of a fake server that plays the rules itself: PLAY ONLINE, the waiting room,
// the board driven by outcomes, the link's troubles and the dice's proof at the end.

namespace {

constexpr int32_t Yellow = 0, Red = 2;
const char* const Code = "GEHB2C";
const char* const Nonce = "77b87c6e4f6546b3d5b9c918af69e17e";
// Used three times over: it rolls the dice, goes into the commitment and is told at the end, so
// the three can agree.
constexpr uint64_t Seed = 424242;

// A room server in memory: Yellow is the person here, Red the computer. It decides every roll from its seed.
class FakeServer final : public screens::RoomConnection {
public:
    // In order of arrival, starting with the message given to Open, so heard[0] is the create or
    // join request.
    std::vector<online::ClientMessage> heard;
    std::string url;
    bool refuseWithNoRoom = false;
    bool linkDown = false;

    void Open(const std::string& u, const online::ClientMessage& first) override {
        url = u;
        heard.push_back(first);
        // A refused client gets the error alone: no seat and no state follow.
        if (refuseWithNoRoom) {
            Say([](screens::OnlineRoom& r) { r.OnError("No room has that code."); });
            return;
        }
        Say([](screens::OnlineRoom& r) { r.OnJoined({Code, Yellow, ""}); });
        online::RoomState s;
        s.code = Code;
        s.phase = "waiting";
        s.seats = Seats();
        s.rules = Head().rules;
        Say([s](screens::OnlineRoom& r) { r.OnState(s, 0); });
    }
    // Everything is recorded first, even what gets no answer. StartMatch creates flow_; until then
    // rolls and moves stop at the test of flow_, while emotes are answered at any time.
    void Send(const online::ClientMessage& m) override {
        heard.push_back(m);
        if (std::holds_alternative<online::StartMatch>(m)) Begin();
        // The emote is copied into the reply because m belongs to the caller and may be gone by
        // the next Pump. now_ is read through this, so it is the time of delivery.
        if (const auto* e = std::get_if<online::SendEmote>(&m))
            Say([e = *e, this](screens::OnlineRoom& r) { r.OnEmote({Yellow, e.emote}, now_); });
        if (!flow_) return;
        if (std::holds_alternative<online::RollDie>(m))
            Play(match::Intent{match::Intent::Kind::Roll, -1, -1, std::nullopt});
        if (const auto* move = std::get_if<online::MovePiece>(&m))
            Play(match::Intent{match::Intent::Kind::Move, -1, move->piece, std::nullopt});
    }
    void Pump(int64_t nowMs, screens::OnlineRoom& room) override {
        now_ = nowMs;
        // Each reply leaves the queue before it runs, so one that makes the screens send something
        // may safely add to out_. Replies added that way still go out in this same Pump.
        while (!linkDown && !out_.empty()) {
            auto say = std::move(out_.front());
            out_.pop_front();
            say(room);
        }
    }
    void AskState(screens::OnlineRoom&) override {}
    std::string Token() const override { return "e92462cd51c105de8f8bbddf6700dc1f"; }
    void Close() override {}

    // The link drops: the client says so, and hears nothing until it is back.
    void Drop() {
        Say([](screens::OnlineRoom& r) { r.OnLink(true, "Reconnecting…"); });
    }
    // Back: the whole room again, as a rejoin answers.
    void Back() {
        Say([](screens::OnlineRoom& r) { r.OnLink(false, ""); });
        online::RoomState st;
        // The number of the last outcome told, so the next one, seq_ + 1, follows on from this
        // state.
        st.seq = seq_;
        st.code = Code;
        st.phase = "playing";
        st.seats = Seats();
        st.rules = Head().rules;
        const auto& m = flow_->State();
        // One row for each seat, in the order of seats, with the steps of its four pieces. Seats
        // and colors are different numbers: Red comes second in Head but its color is 2, hence
        // ColorOf below.
        for (int32_t seat = 0; seat < m.SeatCount(); ++seat)
            st.match.steps.push_back({m.Step(seat, 0), m.Step(seat, 1), m.Step(seat, 2), m.Step(seat, 3)});
        st.match.color = m.ColorOf(m.seat);
        st.match.pips = m.pips;
        st.deadlineMs = 20000;
        Say([st, this](screens::OnlineRoom& r) { r.OnState(st, now_); });
    }
    bool Started() const { return flow_.has_value(); }
    // The server's grace ran out: the computer plays Yellow until its person is back.
    void TakeOver(bool taken) {
        // Seats() builds a new list each time with Yellow first. The whole list is sent, and the
        // flag is set both ways, so TakeOver(false) undoes TakeOver(true).
        auto seats = Seats();
        seats[0].autoPlayed = taken;
        Say([seats](screens::OnlineRoom& r) { r.OnSeats({seats}); });
    }

    // The one source for the journal, the rules in each state and the commitment. A change made
    // here reaches all three, while a change to one of them alone would leave the board or the
    // proof out of step.
    static match::MatchRecord Head() {
        match::MatchRecord head;
        head.seats = {{Yellow, false, "", "Ann"}, {Red, true, "hard", "Computer"}};
        head.seed = Seed;
        head.rules = {"quick-match"};  // pieces that begin home: the board must lay them out as the rules say
        head.allowUndo = false;
        return head;
    }

private:
    static std::vector<online::SeatView> Seats() {
        return {{Yellow, "person", "", "Ann", true, true, false},
                {Red, "computer", "hard", "Computer", false, false, false}};
    }
    // Replies wait in the queue, so the screens never hear an answer while still inside their own
    // Open or Send.
    void Say(std::function<void(screens::OnlineRoom&)> say) { out_.push_back(std::move(say)); }
    // Worked out anew on each call from constants, so the value told at the start and the one told
    // at the end are equal.
    std::string Commitment() const { return online::SeedProof::Commitment(Code, Head(), Seed, Nonce); }

    void Begin() {
        std::string error;
        auto journal = match::MatchJournal::Begin(Head(), error);
        // On failure this leaves only Begin; flow_ stays empty and later rolls and moves are
        // ignored.
        ASSERT_TRUE(journal) << error;
        flow_.emplace(std::move(*journal));
        const int32_t first = flow_->State().ColorOf(flow_->State().seat);
        Say([c = Commitment(), first](screens::OnlineRoom& r) { r.OnStarted({0, c, first}); });
        Say([first, this](screens::OnlineRoom& r) { r.OnTurn({0, first, "roll", {}, 20000}, now_); });
        // Does nothing if the person begins; otherwise the computer's turns come right after the
        // opening turn.
        Computers();
    }
    // Plays an intent of the person's, then the computer's turns after it, and says every outcome.
    void Play(match::Intent intent) {
        // Read before Handle, which may pass the turn on: afterwards the state could name the next
        // player and not the one who acted.
        const int32_t color = flow_->State().ColorOf(flow_->State().seat);
        const match::FlowResult r = flow_->Handle(intent);
        // A refusal uses up no sequence number and gives the computer no turn.
        if (r.kind == match::FlowResult::Kind::Rejected) {
            Say([why = r.reason](screens::OnlineRoom& room) { room.OnError("Refused: " + why); });
            return;
        }
        Tell(r, color, "person");
        Computers();
    }
    void Computers() {
        // One outcome is told for each step the computer takes, until the turn is a person's or
        // the match is over.
        while (!flow_->State().Over() && flow_->IsComputer(flow_->State().seat)) {
            const int32_t color = flow_->State().ColorOf(flow_->State().seat);
            Tell(flow_->Handle(match::Intent{match::Intent::Kind::ComputerTurn, -1, -1, std::nullopt}), color,
                 "computer");
        }
        // Reached after every accepted intent; ended_ keeps the end from being told twice.
        if (flow_->State().Over() && !ended_) {
            ended_ = true;
            const int32_t winner = flow_->State().ColorOf(flow_->State().winner);
            // The seed and the nonce are told here for the first time. Up to now the room has had
            // only the commitment, which it can now compare with them.
            Say([winner, c = Commitment()](screens::OnlineRoom& r) {
                r.OnEnd({"won", winner, std::to_string(Seed), Nonce, c});
            });
        }
    }
    void Tell(const match::FlowResult& r, int32_t color, const char* by) {
        online::OutcomeView o;
        // Counts up first, so the first outcome is number 1, after the opening turn's 0.
        o.seq = ++seq_;
        o.color = color;
        o.by = by;
        // The state after the intent, so the turn sent below is the next one to play.
        const auto& s = flow_->State();
        if (r.kind == match::FlowResult::Kind::Rolled) {
            o.kind = "rolled";
            o.pips = r.roll.pips;
            o.passed = r.roll.passed != match::model::PassReason::None;
        } else {
            // Rejected results have been turned away in Play, so what is not a roll is told as a
            // move.
            o.kind = "moved";
            o.piece = r.move.mover.piece;
        }
        // With no pips waiting the next step is a roll; with 6 still to be used it is a move. A
        // finished match has no next turn, so the field stays unset.
        if (!s.Over()) o.turn = online::TurnView{o.seq, s.ColorOf(s.seat), s.pips == 0 ? "roll" : "move", {}, 20000};
        Say([o, this](screens::OnlineRoom& room) { room.OnOutcome(o, now_); });
    }

    std::deque<std::function<void(screens::OnlineRoom&)>> out_;
    std::optional<match::TurnFlow> flow_;
    uint64_t seq_ = 0;
    int64_t now_ = 0;
    bool ended_ = false;
};

class OnlineRoadTest : public ::testing::Test {
protected:
    screens_test::ScreenTest t;
    // Borrowed from the connection the factory last made. It is null until a room is asked for,
    // and a later connection replaces it.
    FakeServer* server = nullptr;
    bool refuse = false;

    void SetUp() override {
        // Fixed so that the random choices made on this side repeat from run to run.
        core::Random::FixSeed(7);
        t.engine->SetRenderingEnabled(false);
        // OnlinePlay keeps its server and factory outside the fixture, so leftovers of another
        // test are cleared first.
        screens::OnlinePlay::ResetForTests();
        std::string error;
        ASSERT_TRUE(t.engine->Scenes().LoadScene("Loading", &error)) << error;
        // Loading runs by itself into the scene that has the UIManager; the tests can reach the
        // layers only from then on.
        ASSERT_TRUE(t.RunUntil([] { return ui::UIManager::inst != nullptr; }, 5));
        t.engine.Run(0.5);
    }
    void TearDown() override {
        // The factory holds a pointer to this fixture and must not outlast it.
        screens::OnlinePlay::ResetForTests();
        core::Random::Unfix();
    }
    void Connectable(bool withServer = true) {
        if (withServer) screens::OnlinePlay::SetServer("ws://127.0.0.1:7777/play");
        // Set even without a server, so the missing address is the one thing that differs in that
        // case. refuse is read when the factory runs, so a test may set it up to the moment it
        // taps.
        screens::OnlinePlay::SetFactory([this] {
            auto s = std::make_unique<FakeServer>();
            s->refuseWithNoRoom = refuse;
            server = s.get();
            return std::unique_ptr<screens::RoomConnection>(std::move(s));
        });
    }
    ui::UIManager& Ui() { return *ui::UIManager::inst; }
    // Good only while HomeView is the view shown; once a match starts the same child is the
    // GameView.
    screens::HomeView* Home() { return Ui().ViewLayer->Child(0)->GetComponent<screens::HomeView>(); }
    // A missing node gives a text that names it, such as "(no Code)", so a wait simply goes on and
    // a failed check says what was absent.
    std::string TextOf(const std::string& node) {
        engine::Node* n = t.Find(node);
        auto* text = n ? n->GetComponent<engine::Text>() : nullptr;
        return text ? text->text.Get() : std::string("(no " + node + ")");
    }
    // Reads the label whether or not the banner is shown, so visibility has to be checked apart
    // with ActiveSelf.
    std::string BannerText() {
        engine::Node* b = t.Find(screens::OnlineOverlay::BannerName);
        engine::Node* l = b ? b->FindChild("Label") : nullptr;
        auto* text = l ? l->GetComponent<engine::Text>() : nullptr;
        return text ? text->text.Get() : std::string("(no banner)");
    }
    // Press and release at one canvas position, then a frame for the screens to act on it.
    void TapAt(engine::Vec2 p) {
        t.engine->Pointer().Down(p);
        t.engine->Pointer().Up(p);
        t.engine.Frames(1);
    }
    void OpenPlayOnline() {
        t.Tap(Home()->onlineBtn.Get());
        // This ASSERT ends only the helper, so the tests call it inside ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ASSERT_TRUE(t.RunUntil([&] { return t.Find(screens::OnlinePop::CreateName) != nullptr; }, 3));
        t.engine.Run(0.5);
    }
    // Null until the result is open. The layer holds other children too, so all are searched.
    screens::SettlementPop* Result() {
        engine::Node* layer = Ui().PopLayer.Get();
        for (size_t i = 0; i < layer->ChildCount(); ++i)
            if (auto* r = layer->Child(i)->GetComponent<screens::SettlementPop>()) return r;
        return nullptr;
    }
};

TEST_F(OnlineRoadTest, ARoomMadeFromHomeIsPlayedToAWinnerAndItsDiceAreChecked) {
    Connectable();
    ASSERT_NO_FATAL_FAILURE(OpenPlayOnline());
    t.Tap(t.Find(screens::OnlinePop::CreateName));
    ASSERT_TRUE(t.RunUntil([&] { return TextOf("Code") == Code; }, 3)) << TextOf("Status");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->url, "ws://127.0.0.1:7777/play");
    const auto* create = std::get_if<online::CreateRoom>(&server->heard.at(0));
    ASSERT_NE(create, nullptr) << "the first message makes the room";
    // The link keeps the server's host and port, with http in place of ws and the room's code as a
    // query in place of the path.
    EXPECT_EQ(TextOf("Link"), std::string("http://127.0.0.1:7777/?room=") + Code);
    EXPECT_EQ(TextOf("Name").rfind("Ann (you)", 0), 0u);

    t.Tap(t.Find(screens::RoomPop::StartName));
    ASSERT_TRUE(t.RunUntil([&] { return Ui().ViewLayer->Child(0)->Name() == "GameView"; }, 3));

    ASSERT_TRUE(t.RunUntil([] { return match::MatchProbe::Dump().live; }, 3));
    t.engine.Run(1);
    int home = 0;
    // A piece at step 57 counts as home. Both seats begin with QuickMatchFinished of them there,
    // hence the factor 2.
    for (const auto& p : match::MatchProbe::Dump().pieces) home += p.step == 57;
    EXPECT_EQ(home, 2 * match::model::MatchModel::QuickMatchFinished) << "the board begins where the rules do";

    // An emote goes to the room and shows beside its sender's panel.
    ASSERT_TRUE(t.RunUntil([&] { return t.Find(screens::OnlineOverlay::SayName) != nullptr; }, 3));
    t.engine.Run(0.5);
    t.Tap(t.Find(screens::OnlineOverlay::SayName));
    t.Tap(t.Find("Emote-good-luck"));
    ASSERT_TRUE(t.RunUntil([&] { return TextOf("Emote0") == "Good luck!"; }, 2)) << TextOf("Emote0");
    // The last message heard must be the emote; opening the list of emotes sends nothing of its
    // own after it.
    const auto* said = std::get_if<online::SendEmote>(&server->heard.back());
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->emote, "good-luck");

    int taps = 0;
    // Plays Yellow by tapping what the board offers until a result opens. spent grows by 0.05 on
    // each pass, also after continue, so the loop ends after about 60000 passes even if no one
    // wins.
    for (double spent = 0; spent < 3000 && !Result(); spent += 0.05) {
        // Taken anew on each pass, because the die and the pieces change and move between frames.
        const match::MatchProbe::State s = match::MatchProbe::Dump();
        if (s.canRollDice && s.diceShown) {
            TapAt(s.diceCanvasPosition);
            ++taps;
            continue;
        }
        const match::MatchProbe::PieceState* lit = nullptr;
        // Takes the lit piece that is furthest along: with steps 12 and 40 lit, the one at 40. On
        // a tie the first one found stays.
        for (const auto& p : s.pieces)
            if (p.highlighted && (!lit || p.step > lit->step)) lit = &p;
        if (lit) {
            TapAt(lit->canvasPosition);
            ++taps;
        }
        t.engine->Tick(0.05f);
    }
    ASSERT_NE(Result(), nullptr) << "no winner after " << taps << " taps";
    // A result that opened after a handful of taps would not show that the match was really
    // played.
    EXPECT_GT(taps, 20);
    ASSERT_TRUE(t.RunUntil([&] { return TextOf(screens::SettlementPop::DiceLineName).rfind("Dice", 0) == 0; }, 3));
    EXPECT_EQ(TextOf(screens::SettlementPop::DiceLineName),
              "Dice checked: every roll came from the seed committed at the start");
    EXPECT_FALSE(Result()->againBtn->ActiveSelf()) << "a room's match is not replayed locally";

    // Nothing of it was written as the local match in progress.
    engine::Engine& engine = t.engine.Get();
    // Looks in the folder where the engine keeps its preferences, through the engine's own saves.
    match::RecordStore store(engine.GetPrefs().File().parent_path(), &engine.Saves());
    EXPECT_FALSE(match::MatchRecorder::LoadSaved(store).journal.has_value());
}

TEST_F(OnlineRoadTest, ADroppedLinkKeepsTheBoardSaysSoAndSendsNothingUntilItIsBack) {
    Connectable();
    ASSERT_NO_FATAL_FAILURE(OpenPlayOnline());
    t.Tap(t.Find(screens::OnlinePop::CreateName));
    ASSERT_TRUE(t.RunUntil([&] { return TextOf("Code") == Code; }, 3));
    t.Tap(t.Find(screens::RoomPop::StartName));
    ASSERT_TRUE(t.RunUntil([] { return match::MatchProbe::Dump().canRollDice; }, 10)) << "the local seat's turn";

    server->Drop();
    t.engine.Run(0.5);
    engine::Node* banner = t.Find(screens::OnlineOverlay::BannerName);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(BannerText(), "Reconnecting…");
    const auto before = match::MatchProbe::Dump();
    // The count before the tap; if it is unchanged afterwards, the roll was not sent.
    const size_t heard = server->heard.size();
    TapAt(before.diceCanvasPosition);
    t.engine.Run(0.5);
    EXPECT_EQ(server->heard.size(), heard) << "a roll asked for while the link is down is not sent, nor kept";
    EXPECT_EQ(BannerText(), "Reconnecting…") << "the banner stays while the link is down";

    server->linkDown = false;
    server->Back();
    ASSERT_TRUE(t.RunUntil([] { return match::MatchProbe::Dump().canRollDice; }, 5))
        << "the die answers again once the room is back";
    // The same node as before: the banner is hidden when the link returns, not removed.
    EXPECT_FALSE(banner->ActiveSelf()) << BannerText();
    TapAt(match::MatchProbe::Dump().diceCanvasPosition);
    t.engine.Run(0.2);
    // The count must grow first, so that back() is known to be the answer to this tap.
    ASSERT_GT(server->heard.size(), heard);
    EXPECT_TRUE(std::holds_alternative<online::RollDie>(server->heard.back()));
}

TEST_F(OnlineRoadTest, ASeatTheComputerTookOverSaysSoAndRejoinTakesItBack) {
    Connectable();
    ASSERT_NO_FATAL_FAILURE(OpenPlayOnline());
    t.Tap(t.Find(screens::OnlinePop::CreateName));
    ASSERT_TRUE(t.RunUntil([&] { return TextOf("Code") == Code; }, 3));
    t.Tap(t.Find(screens::RoomPop::StartName));
    ASSERT_TRUE(t.RunUntil([&] { return t.Find(screens::OnlineOverlay::RejoinName) != nullptr; }, 5));
    engine::Node* rejoin = t.Find(screens::OnlineOverlay::RejoinName);
    // The button is there from the start of the match but hidden until the seat is taken over.
    EXPECT_FALSE(rejoin->ActiveSelf());

    server->TakeOver(true);
    ASSERT_TRUE(t.RunUntil([&] { return rejoin->ActiveSelf(); }, 2));
    EXPECT_EQ(BannerText(), "The computer plays your seat while you are away: tap REJOIN.");
    engine::Node* panel = t.Find("PanelYellow");
    ASSERT_NE(panel, nullptr);
    auto* role = panel->FindChild("Role")->GetComponent<engine::Text>();
    EXPECT_EQ(role->text.Get(), "played by the computer");

    t.engine.Run(0.5);
    t.Tap(rejoin);
    // Points into heard, so it is read before anything else is sent that could make the vector
    // move.
    const auto* asked = std::get_if<online::RejoinRoom>(&server->heard.back());
    ASSERT_NE(asked, nullptr) << "REJOIN asks for the seat back";
    EXPECT_EQ(asked->code, Code);
    EXPECT_EQ(asked->token, server->Token());
    // The fake does not answer a rejoin by itself; the test gives the seat back here.
    server->TakeOver(false);
    ASSERT_TRUE(t.RunUntil([&] { return !rejoin->ActiveSelf(); }, 2));
    EXPECT_EQ(role->text.Get(), "Player");
}

TEST_F(OnlineRoadTest, WhatCannotStartSaysWhyInASentence) {
    struct Case {
        const char* what;
        bool server, refuse;
        std::string typed;
        const char* button;
        const char* node;  // where the sentence shows
        std::string says;
    };
    // The sentence shows in a different place by who refuses: "Message" on the pop-up before any
    // room is asked, "Status" once the server has said no.
    const Case cases[] = {
        {"no server set", false, false, "", screens::OnlinePop::CreateName, "Message", "No server is set."},
        {"a code too short", true, false, "K7Q", screens::OnlinePop::JoinName, "Message",
         "A room's code has six letters and digits."},
        {"a code no room has", true, true, "k7qx2m", screens::OnlinePop::JoinName, "Status", "No room has that code."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens::OnlinePlay::ResetForTests();
        // Set before the button is tapped, since the factory copies it into the new server.
        refuse = c.refuse;
        Connectable(c.server);
        Ui().EnterView("HomeView");  // closes every pop-up
        t.engine.Run(0.5);
        ASSERT_NO_FATAL_FAILURE(OpenPlayOnline());
        for (char k : c.typed) {
            // The key nodes are named in capitals: k is tapped as KeyK and 7 as Key7. The cast to
            // unsigned char keeps the argument in the range that toupper accepts.
            const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
            t.Tap(t.Find(std::string("Key") + up));
        }
        t.Tap(t.Find(c.button));
        ASSERT_TRUE(t.RunUntil([&] { return TextOf(c.node).rfind(c.says, 0) == 0; }, 3)) << TextOf(c.node);
    }
}

}  // namespace
