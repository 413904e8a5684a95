#include "RedisServer.hpp"

#include <hiredis.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cluster::test {

namespace {

int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool Answers(int port) {
    timeval timeout{0, 200'000};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeout);
    bool ok = false;
    if (c && !c->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(c, "PING"));
        ok = reply && reply->type == REDIS_REPLY_STATUS;
        if (reply) freeReplyObject(reply);
    }
    if (c) redisFree(c);
    return ok;
}

}  // namespace

std::string RedisServer::Binary() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/redis-server";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

RedisServer::RedisServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-redis-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) folder = buffer.data();
    port = FreeLoopbackPort();
}

RedisServer::~RedisServer() {
    Kill();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

bool RedisServer::Start() {
    if (pid > 0 || folder.empty() || port == 0) return pid > 0;
    std::string binary = Binary();
    if (binary.empty()) return false;
    std::string portText = std::to_string(port);
    std::string logPath = folder + "/redis.log";
    pid = fork();
    if (pid == 0) {
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execl(binary.c_str(), binary.c_str(), "--port", portText.c_str(), "--bind", "127.0.0.1", "--dir",
              folder.c_str(), "--save", "", "--appendonly", "yes", "--appendfsync", "always", "--daemonize", "no",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 250; ++i) {
        if (Answers(port)) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
    return false;
}

void RedisServer::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    Wait();
}

void RedisServer::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    Wait();
}

void RedisServer::Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace cluster::test
