#include <gtest/gtest.h>

#include "cluster/RedisUrl.hpp"

namespace cluster {
namespace {

struct UrlCase {
    const char* name;
    const char* text;
    bool valid;
    const char* host;
    int port;
    int db;
    const char* password;
};

const UrlCase UrlCases[] = {
    {"host and port", "redis://127.0.0.1:6390", true, "127.0.0.1", 6390, 0, ""},
    {"default port", "redis://store.internal", true, "store.internal", 6379, 0, ""},
    {"database", "redis://10.0.0.5:7000/3", true, "10.0.0.5", 7000, 3, ""},
    {"password only", "redis://:s3cret@10.0.0.5:7000", true, "10.0.0.5", 7000, 0, "s3cret"},
    {"password with at sign", "redis://:a@b@host:1", true, "host", 1, 0, "a@b"},
    {"other scheme", "http://127.0.0.1:6379", false, "", 0, 0, ""},
    {"no host", "redis://:6379", false, "", 0, 0, ""},
    {"port zero", "redis://h:0", false, "", 0, 0, ""},
    {"port too big", "redis://h:70000", false, "", 0, 0, ""},
    {"port not a number", "redis://h:12ab", false, "", 0, 0, ""},
    {"database out of range", "redis://h:1/16", false, "", 0, 0, ""},
    {"host with a space", "redis://a b:1", false, "", 0, 0, ""},
    {"host with a shell character", "redis://a;rm:1", false, "", 0, 0, ""},
};

TEST(RedisUrl, ParsesWhatItShouldAndRefusesTheRest) {
    for (const auto& c : UrlCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto url = RedisUrl::Parse(c.text, &error);
        ASSERT_EQ(url.has_value(), c.valid) << error;
        if (!c.valid) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->db, c.db);
        EXPECT_EQ(url->password, c.password);
    }
}

TEST(RedisUrl, DescriptionLeavesThePasswordOut) {
    auto url = RedisUrl::Parse("redis://user:hunter2@10.1.2.3:6400/2");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->Describe(), "10.1.2.3:6400/2");
}

}  // namespace
}  // namespace cluster
