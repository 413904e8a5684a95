/*
 * Tests the script language in two halves: turning text into commands, and running those commands
 * against a host. Script::Parse gives either a script or an error with its line number, and both
 * are compared with known input. For the runner, FakeHost stands in for the game: it logs the
 * actions asked of it and fails those it is told to. The order of actions, the line where a run
 * ends and the dumped output can thus be checked without a real game.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"

using app::Script;
using app::ScriptCommand;
using Kind = app::ScriptCommand::Kind;

namespace {

TEST(ScriptTest, ParsesEveryCommandWithItsLine) {
    const auto r = Script::Parse(
        "# a demo\n"
        "\n"
        "wait 1.5\n"
        "  tap Canvas/ViewLayer/HomeView/startBtn  \n"
        "roll 6\r\n"
        "screenshot out dir/shot.png\n"
        "\tdump\n"
        "wait 0\n"
        "step 0.25\n"
        "type Zoë 李\n"
        "key backspace");
    ASSERT_TRUE(r.script) << r.error;
    const auto& c = r.script->Commands();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].text, "Canvas/ViewLayer/HomeView/startBtn");
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].kind, Kind::Roll);
    EXPECT_EQ(c[2].face, 6);
    EXPECT_EQ(c[3].kind, Kind::Screenshot);
    // The argument runs to the end of the line, so a path may contain spaces.
    EXPECT_EQ(c[3].text, "out dir/shot.png");
    EXPECT_EQ(c[4].kind, Kind::Dump);
    EXPECT_EQ(c[5].line, 8);
    EXPECT_EQ(c[6].kind, Kind::Step);
    EXPECT_DOUBLE_EQ(c[6].seconds, 0.25);
    EXPECT_EQ(c[7].kind, Kind::Type);
    EXPECT_EQ(c[7].text, "Zoë 李");
    EXPECT_EQ(c[8].kind, Kind::Key);
    EXPECT_EQ(c[8].text, "backspace");
}

// The nan and inf cases matter because common number parsers such as strtod accept them. Others,
// such as "step 2" and "wait 99999", are well-formed numbers that must be refused for their range.
TEST(ScriptTest, RefusesABadLineNamingIt) {
    struct Case {
        std::string text;
        int line;
        std::string mentions;
    };
    // The last case passes its length, 8, because a string made from the literal alone would end
    // at the NUL and become a plain "tap a".
    const std::vector<Case> cases = {
        {"wait 1\njump 3\n", 2, "jump"},
        {"wait\n", 1, "wait"},
        {"wait soon\n", 1, "soon"},
        {"wait -1\n", 1, "-1"},
        {"wait nan\n", 1, "nan"},
        {"wait inf\n", 1, "inf"},
        {"wait 99999\n", 1, "99999"},
        {"wait 2s\n", 1, "2s"},
        {"# ok\n\nroll 7\n", 3, "7"},
        {"roll 0\n", 1, "0"},
        {"roll six\n", 1, "six"},
        {"roll 2.5\n", 1, "2.5"},
        {"tap\n", 1, "tap"},
        {"screenshot   \n", 1, "screenshot"},
        {"dump now\n", 1, "dump"},
        {"key\n", 1, "key"},
        {"key F12\n", 1, "F12"},
        {"key 5\n", 1, "5"},
        {"settle 3\n", 1, "settle"},
        {"type\n", 1, "type"},
        {"type   \n", 1, "type"},
        {"step 0\n", 1, "step"},
        {"step 2\n", 1, "2"},
        {"step\n", 1, "step"},
        {"step nan\n", 1, "nan"},
        {"Wait 1\n", 1, "Wait"},
        {std::string("tap a\0b\n", 8), 1, "NUL"},
    };
    for (const auto& c : cases) {
        const auto r = Script::Parse(c.text);
        EXPECT_FALSE(r.script) << c.text;
        EXPECT_EQ(r.errorLine, c.line) << c.text;
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with, for example, "3: ".
        EXPECT_EQ(r.error.rfind(std::to_string(c.line) + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.text << " -> " << r.error;
    }
}

TEST(ScriptTest, AnUnreadableFileIsAnErrorWithoutALine) {
    const auto r = Script::Load("/nonexistent/folder/x.script");
    EXPECT_FALSE(r.script);
    EXPECT_EQ(r.errorLine, 0);
    EXPECT_NE(r.error.find("/nonexistent/folder/x.script"), std::string::npos);
}

// Records what the runner asks; fails the taps and rolls it is told to.
class FakeHost : public app::ScriptHost {
public:
    std::vector<std::string> calls;
    bool tapWorks = true, rollWorks = true, typeWorks = true, stopped = false, settles = true;
    int framesLeft = 1000;

    // Charges 60 frames a second to framesLeft. With 30 left, a wait of 1 second brings it to -30,
    // which sets stopped and returns false.
    bool RunFor(double seconds) override {
        calls.push_back("wait " + std::to_string(seconds));
        framesLeft -= static_cast<int>(seconds * 60);
        if (framesLeft < 0) stopped = true;
        return !stopped;
    }
    bool Tap(const std::string& path, std::string* why) override {
        calls.push_back("tap " + path);
        if (!tapWorks) *why = "no node";
        return tapWorks;
    }
    bool ForceNextRoll(int face) override {
        calls.push_back("roll " + std::to_string(face));
        return rollWorks;
    }
    bool Key(const std::string& name) override {
        calls.push_back("key " + name);
        return !stopped;
    }
    bool Type(const std::string& text, std::string* why) override {
        calls.push_back("type " + text);
        if (!typeWorks) *why = "no field";
        return typeWorks;
    }
    bool Settle(double, std::string* why) override {
        calls.push_back("settle");
        if (!settles) *why = "the match did not settle";
        return settles;
    }
    bool Screenshot(const std::filesystem::path& file) override {
        calls.push_back("shot " + file.string());
        return true;
    }
    // Doesn't log itself, so the number tells how many logged calls came before the dump.
    std::string DumpLine() override { return "{\"n\":" + std::to_string(calls.size()) + "}"; }
    void SetFrameStep(double seconds) override { calls.push_back("step " + std::to_string(seconds)); }
    bool Stopped() const override { return stopped; }
};

// Uses EXPECT because a failing ASSERT returns without a value, which a function returning a
// Script can't do. A text that doesn't parse marks the test as failed and yields an empty script.
Script Parsed(const char* text) {
    auto r = Script::Parse(text);
    EXPECT_TRUE(r.script) << r.error;
    return r.script ? *r.script : Script{};
}

TEST(ScriptRunnerTest, RunsInOrderAndDumpsOneLineEach) {
    FakeHost host;
    std::ostringstream out;
    const auto r = app::ScriptRunner::Run(
        Parsed("wait 1\ndump\ntap A/b\nroll 3\nkey enter\ntype  Ana Lu \nsettle\nscreenshot s.png\nstep 0.5\ndump\n"),
        host, out);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.closed);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"wait 1.000000", "tap A/b", "roll 3", "key enter",
                                                    "type Ana Lu", "settle", "shot s.png", "step 0.500000"}));
    // The counts place each dump in the sequence: the first comes after the wait alone, the second
    // after all eight logged calls.
    EXPECT_EQ(out.str(), "{\"n\":1}\n{\"n\":8}\n");
}

TEST(ScriptRunnerTest, StopsAtTheFailingLine) {
    struct Case {
        const char* name;
        bool tapWorks, rollWorks;
        int line;
        std::string mentions;
    };
    for (const Case& c :
         {Case{"missing node", false, true, 2, "tap Nope"}, Case{"no match", true, false, 3, "roll 6"},
          Case{"no field", true, true, 4, "type Ana: no field"}}) {
        FakeHost host;
        host.tapWorks = c.tapWorks;
        host.rollWorks = c.rollWorks;
        host.typeWorks = c.tapWorks && c.rollWorks ? false : true;
        std::ostringstream out;
        const auto r = app::ScriptRunner::Run(Parsed("wait 0\ntap Nope\nroll 6\ntype Ana\ndump\n"), host, out);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.name << ": " << r.error;
        EXPECT_EQ(out.str(), "") << c.name << ": nothing after the failure runs";
    }
}

TEST(ScriptRunnerTest, AMatchThatNeverSettlesStopsTheScript) {
    FakeHost host;
    host.settles = false;
    std::ostringstream out;
    const auto r = app::ScriptRunner::Run(Parsed("key space\nsettle\ndump\n"), host, out);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 2);
    EXPECT_NE(r.error.find("did not settle"), std::string::npos) << r.error;
    EXPECT_EQ(out.str(), "");
}

TEST(ScriptRunnerTest, AGameThatStopsEndsTheScriptWithoutAnError) {
    FakeHost host;
    host.framesLeft = 30;
    std::ostringstream out;
    const auto r = app::ScriptRunner::Run(Parsed("wait 1\ndump\n"), host, out);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
