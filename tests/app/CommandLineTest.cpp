/*
 * Checks the game's command-line parser on plain string lists, without starting the game. A good
 * line must give options; a bad one must give none, and an error that mentions the offending part.
 * The last test holds the usage text against the parser's own list of option names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.hpp"

using app::CommandLine;

namespace {

TEST(CommandLineTest, NoArgumentsOpensTheDefaultWindow) {
    const auto r = CommandLine::Parse(std::vector<std::string>{});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_FALSE(r.options->headless);
    EXPECT_FALSE(r.options->fullscreen);
    EXPECT_EQ(r.options->width, 1280);
    EXPECT_EQ(r.options->height, 720);
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seed);
}

TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    // A value follows as the next argument or after an equals sign. The seed is the largest number
    // that 64 unsigned bits hold, and the space in the assets value belongs to a single argument.
    const auto r = CommandLine::Parse(
        std::vector<std::string>{"--windowed", "1600x900", "--data-dir=/tmp/d", "--assets", "a b", "--seed",
                                 "18446744073709551615", "--headless", "--frames=90", "--screenshot", "s.png",
                                 "--script", "x.script", "--server", "wss://rooms.example.org/play"});
    ASSERT_TRUE(r.options) << r.error;
    const app::Options& o = *r.options;
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 900);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assets, "a b");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90u);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.script, "x.script");
    EXPECT_EQ(o.server, "wss://rooms.example.org/play");
}

TEST(CommandLineTest, HelpVersionAndFullscreenAreFlags) {
    for (const char* flag : {"--help", "-h", "--version", "--fullscreen"}) {
        const auto r = CommandLine::Parse(std::vector<std::string>{flag});
        ASSERT_TRUE(r.options) << flag << ": " << r.error;
        EXPECT_TRUE(r.options->help || r.options->version || r.options->fullscreen) << flag;
    }
}

// Each of these must be refused with a message that names what is wrong.
TEST(CommandLineTest, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Numbers have to be digits from end to end: 1e3 and a leading space are refused rather than
    // read in part, and 99999999999999999999 is above the 64-bit limit of 18446744073709551615. An
    // option that follows --frames is not taken as its value, and a flag such as --headless
    // accepts none. The 0 is looked for with its quotes so that a 0 elsewhere in the message does
    // not match.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"extra"}, "extra"},
        {{"--windowed"}, "--windowed"},
        {{"--windowed", "1280"}, "1280"},
        {{"--windowed", "0x720"}, "0x720"},
        {{"--windowed", "99999x720"}, "99999x720"},
        {{"--windowed", "12x34x"}, "12x34x"},
        {{"--windowed", "-5x5"}, "-5x5"},
        {{"--windowed", "800x600", "--fullscreen"}, "exclude"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "'0'"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "--headless"}, "--frames"},
        {{"--frames", "1e3"}, "1e3"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "99999999999999999999"}, "99999999999999999999"},
        {{"--seed", " 5"}, " 5"},
        {{"--data-dir"}, "--data-dir"},
        {{"--assets="}, "--assets"},
        {{"--script"}, "--script"},
        {{"--headless=yes"}, "--headless"},
        {{"--server"}, "--server"},
        {{"--server", "http://10.0.0.1:7777"}, "http://10.0.0.1:7777"},
        {{"--server", "ws://"}, "ws://"},
        {{"--server", "ws://host/play x"}, "not a ws://"},
        {{"--server", "ws:///play"}, "ws:///play"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        const auto r = CommandLine::Parse(c.args);
        EXPECT_FALSE(r.options) << joined;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << joined << "-> " << r.error;
    }
}

TEST(CommandLineTest, UsageListsEveryOptionTheParserTakes) {
    const std::string usage = CommandLine::Usage();
    const std::vector<std::string> names = CommandLine::OptionNames();
    // A floor on the count, since the loop below would pass on an empty list without checking
    // anything.
    EXPECT_GE(names.size(), 13u) << "the parser lists its options";
    // The name must stand after two spaces and before one, so a longer option that begins the same
    // way does not count.
    for (const std::string& o : names) EXPECT_NE(usage.find("  " + o + " "), std::string::npos) << o;
}

}  // namespace
