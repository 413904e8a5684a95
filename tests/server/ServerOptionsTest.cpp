/*
 * Feeds command lines to ServerOptions::Parse and checks either the options that come out or the
 * text of the error. Two helpers put a program name in front and build argc and argv, one from
 * literals and one from strings joined while the test runs. A refused line must leave the options
 * empty and give its reason in the error, and the tables of cases check both sides of that.
 */
#include "server/ServerOptions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server {
namespace {

// Takes its own copy of the list, so the insert leaves the caller's case alone. {"--listen",
// "7777"} becomes argc 3 with the name in slot 0. No null follows the last entry, so the parser
// has to stop by argc.
ParsedServerOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "ludo-server");
    return ServerOptions::Parse(static_cast<int>(args.size()), args.data());
}

TEST(ServerOptionsTest, BadArgumentsAreNamed) {
    // Each case pairs a bad line with words its error must hold: the flag whose value is wrong, or
    // a general phrase when no known flag is involved. 99999 is over 65535, the highest port, and
    // ":7777" has no host.
    const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
        {{"--listen", "7777"}, "--listen"},
        {{"--listen", "127.0.0.1:99999"}, "--listen"},
        {{"--listen", ":7777"}, "--listen"},
        {{"--rooms-per-minute", "0"}, "--rooms-per-minute"},
        {{"--intents-per-second", "-5"}, "--intents-per-second"},
        {{"--connections-per-address", "lots"}, "--connections-per-address"},
        {{"--web", "/no/such/folder/here"}, "--web"},
        {{"--frobnicate"}, "unknown option"},
        {{"extra"}, "unexpected argument"},
    };
    for (const auto& [args, named] : cases) {
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed.options.has_value()) << named;
        EXPECT_NE(parsed.error.find(named), std::string::npos) << parsed.error;
    }
}

TEST(ServerOptionsTest, TheDefaultListensOnLoopbackOnly) {
    const auto parsed = Parse({});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->host, "127.0.0.1");
    EXPECT_EQ(parsed.options->port, 7777);
    // An IPv6 address has colons of its own, so brackets mark where the port starts, and the host
    // comes back without them. A repeated --origin adds to the list instead of replacing it.
    const auto v6 = Parse({"--listen", "[::1]:8000", "--origin", "https://a.example", "--origin", "https://b.example"});
    ASSERT_TRUE(v6.options) << v6.error;
    EXPECT_EQ(v6.options->host, "::1");
    EXPECT_EQ(v6.options->port, 8000);
    EXPECT_EQ(v6.options->origins.size(), 2u);
}

ParsedServerOptions ParseStrings(std::vector<std::string> args) {
    args.insert(args.begin(), "ludo-server");
    std::vector<const char*> argv;
    // Pointers are taken only after the insert above, which may move the strings, and stay good
    // while args lives, that is, through the call to Parse.
    for (const auto& a : args) argv.push_back(a.c_str());
    return ServerOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(ServerOptionsTest, ClusterFlagsComeTogetherAndAreChecked) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
    };
    const std::vector<std::string> url{"--redis", "redis://127.0.0.1:6390"};
    const std::vector<std::string> id{"--node-id", "node-1"};
    const std::vector<std::string> pub{"--public-url", "ws://127.0.0.1:7701/play"};
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // The three flags go together: all or none pass, and leaving out one of them fails. The other
    // rows keep all three and spoil one value.
    const Case cases[] = {
        {"all three", join({url, id, pub}), true},
        {"none", {}, true},
        {"no node id", join({url, pub}), false},
        {"no public url", join({url, id}), false},
        {"no redis", join({id, pub}), false},
        {"not a redis url", join({{"--redis", "127.0.0.1:6390"}, id, pub}), false},
        {"node id with a slash", join({url, {"--node-id", "a/b"}, pub}), false},
        {"node id with a brace", join({url, {"--node-id", "a{b}"}, pub}), false},
        {"public url with a space", join({url, id, {"--public-url", "ws://a b/play"}}), false},
        {"public url with a quote", join({url, id, {"--public-url", "ws://a\"b/play"}}), false},
        {"public url of another scheme", join({url, id, {"--public-url", "javascript:alert(1)"}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = ParseStrings(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_FALSE(parsed.error.empty());
        }
    }
    // The table tells only accepted from refused, so the values themselves are read back here.
    auto parsed = ParseStrings(join({url, id, pub}));
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->nodeId, "node-1");
    EXPECT_EQ(parsed.options->publicUrl, "ws://127.0.0.1:7701/play");
}

}  // namespace
}  // namespace server
