#include "engine/data/SaveQueue.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/data/Prefs.hpp"
#include "support/TestEngine.hpp"

namespace {

using engine::SaveQueue;
using testing_support::TempDir;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A queue on a clock the test moves, with a gap of one second, saving into a temporary folder.
struct QueueTest : ::testing::Test {
    TempDir dir;
    double now = 100;
    SaveQueue queue{1.0, [this] { return now; }};
    std::vector<std::string> told;  // what each Done heard, in order

    fs::path File(const char* name = "a.json") const { return dir.Path() / name; }
    SaveQueue::Done Tell(std::string what) {
        return [this, what](bool ok, const std::string& error) {
            told.push_back(what + (ok ? " ok" : " failed: " + error));
        };
    }
};

TEST_F(QueueTest, TheFirstSaveIsWrittenAtOnceAndTheNextWaitsForTheGapWithOnlyItsNewestBytes) {
    EXPECT_EQ(queue.DueIn(), SaveQueue::Never);
    EXPECT_TRUE(queue.Save(File(), "one", Tell("one")));
    EXPECT_EQ(ReadText(File()), "one");
    EXPECT_EQ(told, (std::vector<std::string>{"one ok"}));

    now += 0.25;
    EXPECT_TRUE(queue.Save(File(), "two", Tell("two")));
    EXPECT_TRUE(queue.Save(File(), "three", Tell("three")));  // replaces two, which is never told
    EXPECT_EQ(ReadText(File()), "one");
    EXPECT_TRUE(queue.Waiting(File()));
    EXPECT_DOUBLE_EQ(queue.DueIn(), 0.75);

    now += 0.5;
    queue.Poll();
    EXPECT_EQ(ReadText(File()), "one");
    now += 0.25;
    queue.Poll();
    EXPECT_EQ(ReadText(File()), "three");
    EXPECT_EQ(told, (std::vector<std::string>{"one ok", "three ok"}));
    EXPECT_FALSE(queue.Waiting(File()));
    EXPECT_EQ(queue.DueIn(), SaveQueue::Never);

    now += 5;  // long after the last write: at once again
    queue.Save(File(), "four");
    EXPECT_EQ(ReadText(File()), "four");
}

// Bytes made on demand are made once, when written, from what stands then; a save replaced first never makes any.
TEST_F(QueueTest, BytesMadeOnDemandAreMadeOnlyWhenWritten) {
    std::string value = "one";
    int made = 0;
    const auto maker = [&](const char* tag) {
        return SaveQueue::Bytes([&, tag] {
            ++made;
            return std::string(tag) + ":" + value;
        });
    };
    queue.Save(File(), maker("first"));
    EXPECT_EQ(made, 1);
    queue.Save(File(), maker("second"));
    queue.Save(File(), maker("third"));
    value = "two";
    EXPECT_EQ(made, 1);
    now += 1;
    queue.Poll();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(ReadText(File()), "third:two");
}

TEST_F(QueueTest, EachFileKeepsItsOwnGap) {
    queue.Save(File("a.json"), "a1");
    queue.Save(File("b.json"), "b1");
    EXPECT_EQ(ReadText(File("b.json")), "b1");
    queue.Save(File("a.json"), "a2");
    EXPECT_TRUE(queue.Waiting(File("a.json")));
    EXPECT_FALSE(queue.Waiting(File("b.json")));
}

// Whoever reads, moves or removes the file must never meet an older save than the newest, nor see a save
// that was overtaken land afterwards.
TEST_F(QueueTest, FlushDropAndWriteNowSettleWhatWaitsBeforeTheFileIsTouched) {
    queue.Save(File(), "one");
    queue.Save(File(), "two", Tell("two"));
    EXPECT_TRUE(queue.Flush(File()));
    EXPECT_EQ(ReadText(File()), "two");
    EXPECT_EQ(told, (std::vector<std::string>{"two ok"}));

    now += 0.1;
    queue.Save(File(), "three", Tell("three"));
    queue.Drop(File());
    fs::remove(File());
    now += 10;
    queue.Poll();
    EXPECT_TRUE(queue.Flush());
    EXPECT_FALSE(fs::exists(File()));

    queue.Save(File(), "four");
    queue.Save(File(), "five", Tell("five"));
    std::string error;
    EXPECT_TRUE(queue.WriteNow(File(), "finished", error));
    now += 10;
    queue.Poll();
    EXPECT_EQ(ReadText(File()), "finished");
    EXPECT_EQ(told, (std::vector<std::string>{"two ok"}));
}

TEST_F(QueueTest, AFailedWriteIsToldWithItsReasonAndTheNextSaveTriesAgainAtOnce) {
    std::ofstream(dir.Path() / "blocked") << "a file where a folder should be";
    const fs::path file = dir.Path() / "blocked" / "a.json";
    EXPECT_FALSE(queue.Save(file, "one", Tell("one")));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("one failed: "), std::string::npos);
    EXPECT_NE(told[0].find("a.json"), std::string::npos);  // the reason names the file

    EXPECT_FALSE(queue.Save(file, "two", Tell("two")));  // not held back by the failure
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(queue.Waiting(file));
}

TEST_F(QueueTest, ADoneThatSavesAgainAndTheQueueGoingAwayLoseNothing) {
    {
        SaveQueue q(1.0, [this] { return now; });
        q.Save(File("a.json"), "a1");
        // Told during a Poll, it saves files the queue has not seen yet: the list it walks grows.
        q.Save(File("a.json"), "a2", [&](bool, const std::string&) {
            for (const char* name : {"b.json", "c.json", "d.json", "e.json"}) q.Save(File(name), name);
        });
        now += 1;
        q.Poll();
        EXPECT_EQ(ReadText(File("a.json")), "a2");
        EXPECT_EQ(ReadText(File("e.json")), "e.json");
        q.Save(File("e.json"), "e2");  // waits; written when the queue goes
    }
    EXPECT_EQ(ReadText(File("e.json")), "e2");
}

// An engine whose saves wait a second after a write, on a clock the test moves.
struct SaveQueueEngineTest : ::testing::Test {
    static engine::EngineOptions Options(double& now) {
        engine::EngineOptions options;
        options.saveGap = 1.0;
        options.saveClock = [&now] { return now; };
        return options;
    }
    double now = 100;
    testing_support::TestEngine engine{Options(now)};
    engine::Prefs& prefs = engine->GetPrefs();
};

// The engine writes a waiting save at the end of the first frame after its gap, wakes a sleeping loop for it,
// and writes it at shutdown if the gap has not passed.
TEST_F(SaveQueueEngineTest, AWaitingSaveIsWrittenAtTheEndOfTheFirstFrameAfterItsGapAndAtShutdown) {
    const auto gold = [&] { return engine::Prefs(engine.DataDir()).GetInt("GoldKey"); };

    prefs.SetInt("GoldKey", 1);
    engine->Tick(0);
    EXPECT_EQ(gold(), 1);
    now += 0.25;
    prefs.SetInt("GoldKey", 2);
    engine->Tick(0);
    EXPECT_EQ(gold(), 1);
    EXPECT_FALSE(prefs.IsDirty());
    engine->Tick(0);
    EXPECT_DOUBLE_EQ(engine->NextFrameIn(), 0.75);  // nothing else waits in this scene
    now += 0.75;
    engine->Tick(0);
    EXPECT_EQ(gold(), 2);
    engine->Tick(0);
    EXPECT_EQ(engine->NextFrameIn(), engine::SaveQueue::Never);

    prefs.SetInt("GoldKey", 3);
    engine->Tick(0);
    EXPECT_EQ(gold(), 2);
    EXPECT_TRUE(engine->Shutdown());
    EXPECT_EQ(gold(), 3);
}

// A write that fails after it waited leaves the values unsaved and says so, like one that fails at once.
TEST_F(SaveQueueEngineTest, APreferencesWriteThatFailsAfterWaitingIsToldAndTriedAgainAtShutdown) {
    std::vector<std::string> failures;
    prefs.SetSaveFailureHandler([&](const std::string& why) { failures.push_back(why); });

    prefs.SetInt("GoldKey", 1);
    engine->Tick(0);
    prefs.SetInt("GoldKey", 2);
    engine->Tick(0);
    fs::remove_all(engine.DataDir());
    std::ofstream(engine.DataDir()) << "not a folder";
    now += 1;
    engine->Tick(0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Preferences not saved: "), std::string::npos);
    EXPECT_TRUE(prefs.IsDirty());

    fs::remove(engine.DataDir());  // the disk is usable again before the game quits
    EXPECT_TRUE(engine->Shutdown());
    EXPECT_EQ(engine::Prefs(engine.DataDir()).GetInt("GoldKey"), 2);
}

}  // namespace
