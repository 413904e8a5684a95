#include "match/record/MatchRecorder.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/utils/Random.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/SaveQueue.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

namespace {

using match::CurrentTable;
using match::MatchRecord;
using match::MatchRecorder;
using match::RecordStore;
using matchtest::MatchTable;

// A recorder of its own beside the game view's, on a board of two persons, saving through a queue whose clock
// stands still: after the first write every save waits until the test moves the clock on.
struct MatchRecorderTest : ::testing::Test {
    void SetUp() override {
        auto parsed = match::TableOption::Parse("yellow=person,red=person");
        ASSERT_TRUE(parsed.table) << parsed.error;
        parsed.table->allowUndo = true;
        CurrentTable::SetForRun(*parsed.table);
        core::Random::FixSeed(5);
        table.emplace(0.05f);
        ASSERT_TRUE(table->EnterGame());
        manager = table->Manager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(table->RunUntil([&] { return table->WaitingForRoll(); }, 5));
    }
    void TearDown() override {
        CurrentTable::Reset();
        core::Random::Unfix();
        match::GameData::Instance()->gameState = match::GameState::None;
    }

    std::filesystem::path File() const { return dir.Path() / RecordStore::FileName; }
    std::optional<MatchRecord> OnDisk() const {
        std::string error;
        auto r = RecordStore::ReadFile(File(), error);
        EXPECT_TRUE(r) << error;
        return r;
    }
    // A six, and the piece it brings out: two saves, the second waiting in place of the first.
    void SixAndMove() {
        table->Roll(5);
        ASSERT_TRUE(table->Choosing());
        table->Move(table->Highlighted().front());
    }
    // A tap's worth of play: the die's roll, or the first highlighted piece.
    void Play() {
        if (table->Choosing())
            table->Move(table->Highlighted().front());
        else
            table->Roll();
    }
    void Later() {
        now += 10;
        queue.Poll();
    }

    std::optional<MatchTable> table;  // first: the recorders of the tests go before the engine
    match::GameManager* manager = nullptr;
    testing_support::TempDir dir;
    double now = 100;
    engine::SaveQueue queue{1.0, [this] { return now; }};
};

// What a waiting save writes is the match as it stands when it is written, not when the save was made.
TEST_F(MatchRecorderTest, AWaitingSaveWritesTheNewestRecordWhenItIsWritten) {
    MatchRecorder recorder(dir.Path(), &queue);
    recorder.Begin(*manager, manager->GetTable());
    const MatchRecord begun = recorder.Journal()->Record();
    ASSERT_EQ(OnDisk(), begun);
    SixAndMove();
    ASSERT_EQ(recorder.Journal()->MoveCount(), 1u);
    EXPECT_TRUE(queue.Waiting(File()));
    EXPECT_EQ(OnDisk(), begun) << "nothing is written within the gap";
    Play();
    const MatchRecord newest = recorder.Journal()->Record();
    ASSERT_GT(newest.moves.size() + (newest.rolled ? 1 : 0), 1u);
    Later();
    EXPECT_FALSE(queue.Waiting(File()));
    EXPECT_EQ(OnDisk(), newest);
    // What every store of the process reads, as the home view does.
    Play();
    const MatchRecord read = recorder.Journal()->Record();
    ASSERT_TRUE(queue.Waiting(File()));
    EXPECT_EQ(RecordStore(dir.Path(), &queue).LoadCurrent().record, read);
}

// The save that waits is made from the recorder's journal: a recorder that goes writes it first, and the
// board it leaves behind plays on without it.
TEST_F(MatchRecorderTest, ARecorderDestroyedWhileASaveWaitsLeavesItsLastRecord) {
    MatchRecord last;
    {
        MatchRecorder recorder(dir.Path(), &queue);
        recorder.Begin(*manager, manager->GetTable());
        SixAndMove();
        ASSERT_TRUE(queue.Waiting(File()));
        last = recorder.Journal()->Record();
    }
    EXPECT_FALSE(queue.Waiting(File()));
    EXPECT_EQ(OnDisk(), last);
    table->Roll();
    Later();
    EXPECT_TRUE(queue.Flush());
    EXPECT_EQ(OnDisk(), last);
}

// Pieces laid out by hand: the roll after them does not follow the record. The recorder stops recording, and
// the file holds the last record that did follow the board, not one with that roll in it.
TEST_F(MatchRecorderTest, ABoardThatLeavesTheRecordWhileASaveWaitsKeepsTheLastGoodRecord) {
    MatchRecorder recorder(dir.Path(), &queue);
    recorder.Begin(*manager, manager->GetTable());
    SixAndMove();
    ASSERT_TRUE(queue.Waiting(File()));
    const MatchRecord good = recorder.Journal()->Record();
    table->Place(table->PieceOf(match::ColorEnum::Red, 0), 10);
    engine::LogCapture log;
    table->Roll(2);
    EXPECT_EQ(recorder.Journal(), nullptr);
    EXPECT_TRUE(log.Contains("Match no longer recorded: the board left the recorded moves"));
    EXPECT_FALSE(queue.Waiting(File()));
    EXPECT_EQ(OnDisk(), good);
    Later();
    table->Frames(5);
    EXPECT_TRUE(queue.Flush());
    EXPECT_EQ(OnDisk(), good);
}

// An undo takes back moves a waiting save would write: what is written after it is the undone record.
TEST_F(MatchRecorderTest, AnUndoWhileASaveWaitsWritesTheUndoneRecord) {
    MatchRecorder recorder(dir.Path(), &queue);
    recorder.Begin(*manager, manager->GetTable());
    SixAndMove();
    ASSERT_TRUE(table->RunUntil([&] { return recorder.CanUndo(*manager); }, 30)) << "nothing to undo";
    ASSERT_TRUE(queue.Waiting(File()));
    const size_t moves = recorder.Journal()->MoveCount();
    ASSERT_TRUE(recorder.Undo(*manager));
    ASSERT_LT(recorder.Journal()->MoveCount(), moves);
    const MatchRecord undone = recorder.Journal()->Record();
    Later();
    EXPECT_EQ(OnDisk(), undone);
    EXPECT_EQ(manager->State(), recorder.Journal()->State());
}

}  // namespace
