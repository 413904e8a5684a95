#pragma once

#include <string>
#include <sys/types.h>

namespace cluster::test {

// A redis-server of the test's own on a free loopback port, its folder a fresh temporary one, its log synced at
// every write (appendfsync always). Stop and Start again keep the port and the folder, so the data comes back.
class RedisServer {
public:
    RedisServer();
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    // The server's path, empty when none is installed (tests then skip).
    static std::string Binary();

    [[nodiscard]] bool Start();
    void Stop();  // SIGTERM, as an operator would
    void Kill();  // SIGKILL, as a crash would

    int Port() const { return port; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port); }
    const std::string& Folder() const { return folder; }

private:
    void Wait();

    std::string folder;
    int port = 0;
    pid_t pid = -1;
};

}  // namespace cluster::test

// Skips the test with a clear sentence when redis-server is not installed.
#define LUDO_NEED_REDIS()                                                                          \
    do {                                                                                           \
        if (::cluster::test::RedisServer::Binary().empty())                                        \
            GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh --test installs it)"; \
    } while (0)
