/*
 * Runs a server as a child process for the length of a test. The constructor makes the temporary
 * folder, and Start forks, sends the child's error output to a log there and rereads that log
 * until it names the port. Stop ends and reaps the child, and the destructor calls it before
 * deleting the folder. pid_ links these steps: it is above 0 only while there is a child to be
 * reaped.
 */
#include "ServerProcess.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace net::test {

ServerProcess::ServerProcess(std::string binary, std::vector<std::string> extra)
    : binary_(std::move(binary)), extra_(std::move(extra)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-server-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy. If it
    // fails, folder_ stays empty and Start refuses to run.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) folder_ = buffer.data();
}

ServerProcess::~ServerProcess() {
    // The child must be gone before its folder is, or it could still be writing there. The error
    // code keeps remove_all from throwing out of a destructor.
    Stop();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool ServerProcess::Start(std::string& error) {
    if (folder_.empty()) {
        error = "no temporary folder";
        return false;
    }
    // Its log goes to a file, so that a server that logs much never waits on a pipe nobody reads.
    const std::string logPath = folder_ + "/server.log";
    const std::string data = folder_ + "/data";
    pid_ = fork();
    if (pid_ == 0) {
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) dup2(log, 2);
        std::vector<const char*> argv{binary_.c_str(), "--listen", "127.0.0.1:0", "--data-dir", data.c_str()};
        for (const std::string& a : extra_) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        execv(binary_.c_str(), const_cast<char* const*>(argv.data()));
        // Reached only if execv failed. _exit skips the exit handlers and buffered output copied
        // from the test process, and the parent sees a child that has ended.
        _exit(127);
    }
    if (pid_ < 0) {
        error = "fork failed";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::regex line("listening on (https?)://127\\.0\\.0\\.1:(\\d+)");
    std::string seen;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(logPath);
        seen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::smatch m;
        if (std::regex_search(seen, m, line)) {
            tls_ = m[1] == "https";
            port_ = std::stoi(m[2]);
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has already reaped the child, so its number may be given to another process.
            // Clearing it keeps Stop from signalling that one.
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a timeout the child may still be running; pid_ is kept, so Stop or the destructor ends
    // it.
    error = "ludo-server did not say where it listens: " + seen;
    return false;
}

void ServerProcess::Stop() {
    // The check matters beyond a repeated Stop: kill with -1 would signal every process this user
    // may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the loop above reaped the child, this call returns -1 and not 0, so SIGKILL is sent
        // only to a child still running after 100 waits of 50 ms.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
}

}  // namespace net::test
