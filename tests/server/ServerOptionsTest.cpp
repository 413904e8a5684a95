#include "server/ServerOptions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server {
namespace {

ParsedServerOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "ludo-server");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return ServerOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(ServerOptions, ClusterFlagsComeTogetherAndAreChecked) {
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
        auto parsed = Parse(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_FALSE(parsed.error.empty());
        }
    }
    auto parsed = Parse(join({url, id, pub}));
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->nodeId, "node-1");
    EXPECT_EQ(parsed.options->publicUrl, "ws://127.0.0.1:7701/play");
}

}  // namespace
}  // namespace server
