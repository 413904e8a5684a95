#include "server/ServerOptions.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace server {
namespace {

ParsedServerOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "ludo-server");
    return ServerOptions::Parse(static_cast<int>(args.size()), args.data());
}

TEST(ServerOptionsTest, BadArgumentsAreNamed) {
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
    const auto v6 = Parse({"--listen", "[::1]:8000", "--origin", "https://a.example", "--origin", "https://b.example"});
    ASSERT_TRUE(v6.options) << v6.error;
    EXPECT_EQ(v6.options->host, "::1");
    EXPECT_EQ(v6.options->port, 8000);
    EXPECT_EQ(v6.options->origins.size(), 2u);
}

}  // namespace
}  // namespace server
