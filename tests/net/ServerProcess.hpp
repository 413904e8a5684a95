#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace net::test {

// A ludo-server of the test's own on 127.0.0.1, a free port chosen by the server (port 0), its data in a fresh
// temporary folder. Stopped with SIGTERM (then SIGKILL after 5 s) when it goes out of scope.
class ServerProcess {
public:
    explicit ServerProcess(std::string binary, std::vector<std::string> extra = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts it and reads its first line for the port, waiting at most 10 s; false with the reason.
    [[nodiscard]] bool Start(std::string& error);
    void Stop();
    int Port() const { return port_; }
    std::string Url() const {
        return (tls_ ? "wss://127.0.0.1:" : "ws://127.0.0.1:") + std::to_string(port_) + "/play";
    }
    const std::string& Folder() const { return folder_; }

private:
    std::string binary_;
    std::vector<std::string> extra_;
    bool tls_ = false;
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace net::test
