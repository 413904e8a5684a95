#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RedisServer.hpp"
#include "cluster/Clock.hpp"
#include "cluster/RedisConnection.hpp"

namespace cluster::test {

// A store of the test's own, a clock the test moves and the log lines the parts wrote.
class ClusterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LUDO_NEED_REDIS();
        ASSERT_TRUE(redis.Start()) << "redis-server did not start; its log is in " << redis.Folder();
    }

    std::unique_ptr<RedisConnection> Connect() {
        auto url = RedisUrl::Parse(redis.Url());
        return std::make_unique<RedisConnection>(*url, clock,
                                                 [this](std::string_view line) { lines.emplace_back(line); });
    }

    bool Logged(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    RedisServer redis;
    ManualClock clock;
    std::vector<std::string> lines;
};

}  // namespace cluster::test
