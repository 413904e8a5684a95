/*
 * Checks the look-up of host strings by name through a StringBridge, with a desktop bridge that
 * reads a JSON file and a fake that answers from tables. Most tests go through one helper that
 * asks for the activity, the package, an identifier and then the text, and stops at the first step
 * without an answer. Log captures show whether a bad file is reported, and the fake's call
 * counters show how far a look-up went.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Bridge.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// The file name is fixed, so a second call with the same folder replaces the first file. Returning
// the path lets the call stand directly in a bridge's constructor.
std::filesystem::path Write(const TempDir& dir, const std::string& text) {
    const auto path = dir.Path() / "strings.json";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the host's look-up the way the game does: package, identifier, then text.
std::optional<std::string> Lookup(StringBridge& bridge, const std::string& name) {
    if (!bridge.HasActivity()) return std::nullopt;
    const auto package = bridge.PackageName();
    if (!package) return std::nullopt;
    const int id = bridge.GetIdentifier(name, "string", *package);
    // An identifier of 0 means that there is no such string, so the text is not asked for.
    if (id == 0) return std::nullopt;
    return bridge.GetString(id);
}

size_t Warnings(const LogCapture& log) {
    size_t n = 0;
    // The comparison counts as 1 or 0, so the sum is the number of warnings.
    for (const auto& l : log.Lines()) n += l.level == LogLevel::Warning;
    return n;
}

TEST(DesktopStringBridge, LooksUpStringsByName) {
    TempDir dir;
    DesktopStringBridge bridge(
        Write(dir, R"({"package": "org.test", "strings": {"title": "Ludo", "empty": "", "gold": "金币"}})"),
        "org.sample.default");
    LogCapture log;

    EXPECT_TRUE(bridge.HasActivity());
    // The package named in the file takes the place of the default passed to the constructor.
    EXPECT_EQ(bridge.PackageName(), "org.test");
    EXPECT_EQ(Lookup(bridge, "title"), "Ludo");
    EXPECT_EQ(Lookup(bridge, "gold"), "金币");
    EXPECT_EQ(Lookup(bridge, "empty"), "") << "present but empty is not absent";

    // Name, kind and package must all match. One that differs is enough to get 0, and none of
    // these misses is logged.
    EXPECT_EQ(bridge.GetIdentifier("missing", "string", "org.test"), 0);
    EXPECT_EQ(bridge.GetIdentifier("title", "drawable", "org.test"), 0);
    EXPECT_EQ(bridge.GetIdentifier("title", "string", "other.package"), 0);
    EXPECT_NE(bridge.GetIdentifier("title", "string", "org.test"), bridge.GetIdentifier("gold", "string", "org.test"));
    // The file has three strings, so these numbers cover zero, a negative one, 4 and one far too
    // large. A bad identifier gives no text instead of reading outside the table.
    for (int id : {0, -1, 4, 1 << 30}) EXPECT_EQ(bridge.GetString(id), std::nullopt) << id;
    EXPECT_FALSE(bridge.OpenClass("org.sample.player.MainView"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DesktopStringBridge, BadFilesGiveOneClearWarningAndKeepWhatIsGood) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file at all
        const char* expectInWarning;
        // A fault in one entry or in the package must not cost the other strings, so "title" is
        // still found in the last two cases.
        std::optional<std::string> title;  // what "title" reads afterwards
    };
    const std::vector<Case> cases = {
        {"missing file", nullptr, "cannot read", std::nullopt},
        {"not JSON", "{\"strings\": {\"title\": ", "not a JSON object", std::nullopt},
        {"an array", "[1, 2, 3]", "not a JSON object", std::nullopt},
        {"no table", "{\"package\": \"ludo\"}", "/strings", std::nullopt},
        {"table of the wrong kind", "{\"strings\": [\"title\"]}", "/strings", std::nullopt},
        {"one bad value", "{\"strings\": {\"count\": 3, \"title\": \"Ludo\"}}", "/strings/count", "Ludo"},
        {"package of the wrong kind", "{\"package\": 7, \"strings\": {\"title\": \"Ludo\"}}", "/package", "Ludo"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = c.content ? Write(dir, c.content) : dir.Path() / "strings.json";
        DesktopStringBridge bridge(path, "org.sample.default");
        // Made after the bridge, so it sees the warning only because the file is read at the first
        // look-up and not in the constructor.
        LogCapture log;
        EXPECT_EQ(Lookup(bridge, "title"), c.title) << c.name;
        // A second look-up on the same bridge: it must neither read the file again nor add a
        // second warning.
        EXPECT_EQ(Lookup(bridge, "other"), std::nullopt) << c.name;
        ASSERT_EQ(Warnings(log), 1u) << c.name << ": read once, warned once";
        const std::string& text = log.Lines()[0].text;
        EXPECT_NE(text.find(path.string()), std::string::npos) << c.name << ": names the file: " << text;
        EXPECT_NE(text.find(c.expectInWarning), std::string::npos) << c.name << ": " << text;
    }
}

TEST(DesktopStringBridge, TheEnginesDefaultBridgeReadsTheShippedStrings) {
    TestEngine engine;
    LogCapture log;
    StringBridge& bridge = engine->Bridge();
    // Depends on the real assets, so changing or removing app_name there breaks this test.
    EXPECT_EQ(Lookup(bridge, "app_name"), "Ludo");
    EXPECT_TRUE(log.Lines().empty()) << "assets/strings.json is well formed";
}

TEST(FakeStringBridge, AnswersFromItsTableAndCountsTheCalls) {
    FakeStringBridge fake;
    // "b" has an identifier but no text, unlike "c", which is not in the table at all. A look-up
    // ends the same way for both, but after a different number of calls.
    fake.strings = {{"a", "first"}, {"b", std::nullopt}};
    fake.classes = {"com.example.Ads"};

    EXPECT_EQ(Lookup(fake, "a"), "first");
    EXPECT_EQ(Lookup(fake, "b"), std::nullopt) << "the host returned no text";
    EXPECT_EQ(Lookup(fake, "c"), std::nullopt);
    EXPECT_EQ(fake.lastIdentifierArgs, (std::vector<std::string>{"c", "string", "org.sample.game"}));
    // Three look-ups asked for an identifier, and only "a" and "b" got one that led on to
    // GetString.
    EXPECT_EQ(fake.calls.identifier, 3);
    EXPECT_EQ(fake.calls.string, 2) << "no text is asked for an identifier of 0";

    fake.hasActivity = false;
    EXPECT_EQ(Lookup(fake, "a"), std::nullopt);
    // Still 3 after a fourth look-up: without an activity it ends before the package is asked for.
    EXPECT_EQ(fake.calls.packageName, 3);

    EXPECT_TRUE(fake.OpenClass("com.example.Ads"));
    EXPECT_FALSE(fake.OpenClass("com.example.Missing"));
    // The counter includes the call that found no class.
    EXPECT_EQ(fake.calls.openClass, 2);
}

}  // namespace
