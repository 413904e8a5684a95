/*
 * Checks how GameData changes state and gold by listening to what it sends through EventCenter.
 * Journal registers for the four state events and for UpdateGold, and the tests compare its
 * entries with the fields and the stored preference. GameData is one object that outlives a test,
 * so the fixture registers afresh before a test and puts state and gold back after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/EventCenter.hpp"
#include "engine/data/Prefs.hpp"
#include "match/GameData.hpp"
#include "support/TestEngine.hpp"

using core::EventCenter;
using core::EventHandler;
using match::GameData;
using match::GameState;

namespace {

// Records every GameData announcement with the state it was made in.
struct Journal : engine::Object {
    std::vector<std::string> lines;
    std::vector<std::pair<int32_t, int32_t>> gold;  // old, new
    void Listen() {
        for (const char* e : {"GameStart", "GameResume", "GamePause", "GameEnd"}) {
            std::string name = e;
            EventCenter::AddListener(
                name,
                EventHandler::Make(
                    [this, name](const engine::Args&) {
                        // The state is read while the event is being delivered, so the entry shows
                        // whether the field had changed by then: GameEnd(End) after the change,
                        // GameStart(None) before it.
                        lines.push_back(name + "(" + StateName(GameData::Instance()->GetState()) + ")");
                    },
                    Id(), e),
                this);
        }
        EventCenter::AddListener("UpdateGold",
                                 EventHandler::Make([this](const engine::Args& a) {
                                     // An UpdateGold without exactly two arguments, or with one
                                     // AsInt gives no pointer for, is recorded as -1, which no
                                     // expected pair contains.
                                     const int32_t* o = a.size() == 2 ? engine::AsInt(a[0]) : nullptr;
                                     const int32_t* n = a.size() == 2 ? engine::AsInt(a[1]) : nullptr;
                                     gold.emplace_back(o ? *o : -1, n ? *n : -1);
                                 }, Id(), "gold"),
                                 this);
    }
    static std::string StateName(GameState s) {
        switch (s) {
            case GameState::None: return "None";
            case GameState::Start: return "Start";
            case GameState::End: return "End";
            case GameState::Pause: return "Pause";
        }
        return "?";
    }
};

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing has to come first: after Listen it would drop the journal's own handlers.
        EventCenter::Clear();
        journal.Listen();
    }
    void TearDown() override {
        // The handlers hold a pointer to the journal, which dies with the fixture, so they must be
        // gone before that.
        EventCenter::Clear();
        GameData::Instance()->gameState = GameState::None;
        GameData::Instance()->gold = 0;
    }
    testing_support::TestEngine engine;
    Journal journal;
};

TEST_F(GameDataTest, StartsWithTheInitialValuesAndIsOneObject) {
    GameData* data = GameData::Instance();
    EXPECT_EQ(data, GameData::Instance());
    EXPECT_EQ(data->GetState(), GameState::None);
    EXPECT_EQ(data->winColor, match::ColorEnum::Yellow);
}

TEST_F(GameDataTest, SetStateAnnouncesEachTransitionOfTheTableInTheStateItNames) {
    // The columns of the table use this order, so to[i] is what SetState(all[i]) must announce.
    const GameState all[] = {GameState::None, GameState::Start, GameState::End, GameState::Pause};
    struct Row {
        GameState from;
        const char* to[4];  // announcement for None, Start, End, Pause; "" silent
    } table[] = {
        {GameState::None, {"", "GameStart(None)", "GameEnd(End)", ""}},
        {GameState::Start, {"", "", "GameEnd(End)", "GamePause(Start)"}},
        {GameState::End, {"", "GameStart(End)", "", ""}},
        {GameState::Pause, {"", "GameResume(Pause)", "GameEnd(End)", ""}},
    };
    for (const auto& row : table) {
        for (int i = 0; i < 4; ++i) {
            // Writing the field directly sets up any starting state without an announcement.
            GameData::Instance()->gameState = row.from;
            journal.lines.clear();
            GameData::Instance()->SetState(all[i]);
            std::vector<std::string> expected;
            if (*row.to[i]) expected.push_back(row.to[i]);
            EXPECT_EQ(journal.lines, expected) << Journal::StateName(row.from) << " -> " << Journal::StateName(all[i]);
            // The state changes even on a silent pair: None to Pause announces nothing and still
            // ends in Pause.
            EXPECT_EQ(GameData::Instance()->GetState(), all[i]);
        }
    }
}

TEST_F(GameDataTest, ChangeGoldFromAnEmptyStoreStartsAt5000) {
    GameData::Instance()->gold = 123;  // never the source of the balance
    // Adding 0 leaves just the starting balance to see, and it is still stored and announced, as
    // the pair 5000, 5000.
    GameData::Instance()->ChangeGold(0, true);
    EXPECT_EQ(engine->GetPrefs().GetInt("GoldKey", -1), 5000);
    EXPECT_EQ(GameData::Instance()->gold, 5000);
    ASSERT_EQ(journal.gold.size(), 1u);
    EXPECT_EQ(journal.gold[0], std::make_pair(5000, 5000));
}

TEST_F(GameDataTest, ChangeGoldAddsOrSubtractsWithoutBounds) {
    struct Case {
        int32_t stored, amount;
        bool add;
        int32_t expected;
    } cases[] = {
        {5000, 100, true, 5100},
        {5000, 100, false, 4900},
        {50, 100, false, -50},
        {-50, 30, true, -20},
    };
    for (const auto& c : cases) {
        // The balance is planted in the preferences, since that is what ChangeGold reads; 50 less
        // 100 then gives -50, not 0.
        engine->GetPrefs().SetInt("GoldKey", c.stored);
        journal.gold.clear();
        GameData::Instance()->ChangeGold(c.amount, c.add);
        EXPECT_EQ(engine->GetPrefs().GetInt("GoldKey"), c.expected);
        ASSERT_EQ(journal.gold.size(), 1u);
        EXPECT_EQ(journal.gold[0], std::make_pair(c.stored, c.expected));
    }
}

TEST_F(GameDataTest, ColourNamesReadBack) {
    for (auto c : {match::ColorEnum::Yellow, match::ColorEnum::Blue, match::ColorEnum::Red, match::ColorEnum::Green})
        EXPECT_EQ(match::ColorFromName(match::ColorName(c)), c);
    // The whole name must match, case included, with nothing after it.
    EXPECT_EQ(match::ColorFromName("yellow"), std::nullopt);
    EXPECT_EQ(match::ColorFromName("Yellow1"), std::nullopt);
}

}  // namespace
