#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/parts/Text.hpp"
#include "match/record/MatchJournal.hpp"
#include "match/record/RecordStore.hpp"
#include "screens/GameEntry.hpp"
#include "screens/HomeView.hpp"
#include "ui/UIManager.hpp"

namespace {

namespace fs = std::filesystem;

// A sound record of a match in progress: two people, Yellow has rolled a six.
std::string RecordInProgress() {
    match::MatchRecord head;
    head.seats = {{0, false, "normal", ""}, {2, false, "normal", ""}};
    head.seed = 5;
    std::string error;
    auto j = match::MatchJournal::Begin(head, error);
    EXPECT_TRUE(j) << error;
    j->Roll(6);
    return match::MatchRecord::Serialize(j->Record());
}

// What the home view offers for each kind of file left in the data folder, and what it leaves there.
TEST(SavedMatchTest, HomeOffersContinueForASoundRecordAndSaysSoWhenOneWasSetAside) {
    struct Case {
        const char* name;
        std::string bytes;  // what the file holds
        bool file;          // whether there is one
        bool continueShown;
        std::string line;
    };
    const std::string setAside(match::RecordStore::SetAsideMessage);
    const std::vector<Case> cases = {
        {"no record", "", false, false, ""},
        {"a match in progress", RecordInProgress(), true, true, ""},
        {"a truncated record", RecordInProgress().substr(0, 60), true, false, setAside},
        {"an empty record", "", true, false, setAside},
        {"a record from a newer game", R"({"format":3})", true, false, setAside},
        {"a hand-edited record",
         [] {
             std::string r = RecordInProgress();
             r.replace(r.find("\"seed\":5"), 8, "\"seed\":6");
             return r;
         }(),
         true, false, setAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens_test::ScreenTest t;
        t.Preload();
        const fs::path folder = t.engine->GetPrefs().File().parent_path();
        if (c.file) std::ofstream(folder / "match.json", std::ios::binary) << c.bytes;
        t.EnterScene("Game");
        auto* home = ui::UIManager::inst->ViewLayer->Child(0)->GetComponent<screens::HomeView>();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->continueBtn->ActiveSelf(), c.continueShown);
        EXPECT_EQ(home->savedLine->text, c.line);
        size_t aside = 0;
        for (const auto& e : fs::directory_iterator(folder))
            aside += e.path().filename().string().rfind("match.json.corrupt-", 0) == 0;
        EXPECT_EQ(aside, c.line.empty() ? 0u : 1u) << "a bad record is kept, never deleted";
        EXPECT_EQ(fs::exists(folder / "match.json"), c.continueShown);
    }
}

}  // namespace

namespace {

const engine::Node* Notice(const std::string& kind) {
    engine::Node* layer = ui::UIManager::inst ? ui::UIManager::inst->UILayer.Get() : nullptr;
    const engine::Node* list = layer ? layer->FindChild(ui::UIManager::NoticesName) : nullptr;
    return list ? list->FindChild(kind) : nullptr;
}

// A full disk in the middle of a match: the player sees it on screen for as long as it lasts, not in a tip that
// fades, and the sign goes with the first save that lands again.
TEST(SavedMatchTest, AMatchThatCannotBeSavedKeepsASignOnScreenUntilASaveLands) {
    screens_test::ScreenTest t;
    t.Preload();
    t.EnterScene("Game");
    const fs::path folder = t.engine->GetPrefs().File().parent_path();
    const auto parsed = match::MatchRecord::Parse(RecordInProgress());
    ASSERT_TRUE(parsed.record);
    ASSERT_EQ(Notice(screens::GameEntry::MatchNoticeKind), nullptr);

    match::RecordStore full("/dev/null/full-disk", nullptr);  // every write there fails
    EXPECT_FALSE(full.Save(*parsed.record));
    EXPECT_FALSE(match::RecordStore::SaveProblem().empty());
    t.RunUntil([] { return false; }, 10);  // long after any tip would have faded
    const engine::Node* sign = Notice(screens::GameEntry::MatchNoticeKind);
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->ActiveInHierarchy());
    EXPECT_EQ(sign->GetComponentInChildren<engine::Text>()->text, std::string(match::RecordStore::NotSavedMessage));

    match::RecordStore room(folder, nullptr);
    EXPECT_TRUE(room.Save(*parsed.record));
    EXPECT_TRUE(match::RecordStore::SaveProblem().empty());
    t.RunUntil([] { return false; }, 0.1);
    EXPECT_EQ(Notice(screens::GameEntry::MatchNoticeKind), nullptr);
}

}  // namespace
