/*
 * Runs the room server as a child process of the game and owns it through pid_, which stays above
 * 0 from a successful spawn until the child has been reaped. Start chooses the program and the
 * address, spawns it with port 0 and its output sent to a log file, then polls that log until the
 * line with the real port appears. Stop ends the child and reaps it; the destructor and a repeated
 * Start both go through it, so one object holds at most one server at a time.
 */
#include "app/ServerHost.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/Log.hpp"

// The child is spawned with this environment, the game's own.
extern char** environ;

namespace app {
namespace {

constexpr const char* Program = "ludo-server";
constexpr int StartWaitMs = 5000;

// The port of "ludo-server: listening on http://HOST:PORT ..." in the log; 0 while it is not there.
int ListeningPort(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const std::string mark = "listening on ";
        const size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        const size_t colon = line.find(':', line.find("//", at) + 2);
        if (colon == std::string::npos) return 0;
        return std::atoi(line.c_str() + colon + 1);
    }
    return 0;
}

}  // namespace

ServerHost::~ServerHost() {
    Stop();
}

std::string ServerHost::LocalNetworkAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "127.0.0.1";
    std::string found = "127.0.0.1";
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can come without an address, so the pointer is tested before the family is
        // read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            found = text;
            // Leaves the loop, not the function: the list must still be freed below.
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

std::filesystem::path ServerHost::BesideExecutable(const std::filesystem::path& executable) {
    std::error_code ec;
    const std::filesystem::path dir = executable.parent_path();
    // For a game at build/game/ludo the candidates are build/game/ludo-server, then
    // build/server/ludo-server. With ec a missing path counts as no match and throws nothing.
    for (const std::filesystem::path& p : {dir / Program, dir.parent_path() / "server" / Program})
        if (std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0) return p;
    return {};
}

bool ServerHost::Start(std::string& serverUrl, std::string& inviteBase, std::string& sentence) {
    if (Running()) Stop();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, this stays empty and the search falls to the PATH.
    const std::filesystem::path beside = ec ? std::filesystem::path() : BesideExecutable(exe);
    const std::filesystem::path folder = dataFolder_ / "hosted";
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path log = folder / "server.log";
    const std::string address = LocalNetworkAddress();

    const std::string program = beside.empty() ? std::string(Program) : beside.string();
    std::vector<std::string> args = {program, "--listen", address + ":0", "--data-dir", (folder / "data").string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // O_TRUNC matters: a "listening on" line left by the previous run would give ListeningPort an
    // old port.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // Beside the game: that very file. Otherwise the fixed name on the PATH.
    const int failed = beside.empty() ? posix_spawnp(&pid, Program, &files, nullptr, argv.data(), environ)
                                      : posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        sentence = "ludo-server was not found beside the game or on the PATH, so this computer cannot host a room.";
        return false;
    }
    pid_ = pid;
    int port = 0;
    // At most 100 rounds of 50 ms. waitpid with WNOHANG gives 0 while the child runs and its pid
    // once it has ended and been reaped. pid_ is cleared then, because the system may reuse that
    // number and Stop would signal an unrelated process.
    for (int waited = 0; waited < StartWaitMs && port == 0; waited += 50) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            sentence = "The room server stopped at once; its log is " + log.string() + ".";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port = ListeningPort(log);
    }
    if (port == 0) {
        // The child may still be running, so it is ended before the failure is reported.
        Stop();
        sentence = "The room server did not start in time; its log is " + log.string() + ".";
        return false;
    }
    serverUrl = "ws://" + address + ":" + std::to_string(port) + "/play";
    inviteBase = "http://" + address + ":" + std::to_string(port);
    engine::Log::Info("ServerHost: hosting rooms at " + serverUrl);
    return true;
}

void ServerHost::Stop() {
    if (pid_ <= 0) return;
    // SIGTERM: it tells its clients, writes what it holds and exits.
    kill(pid_, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 5000; waited += 50) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // SIGTERM had 5 seconds to work. SIGKILL cannot be caught, so the wait after it may block, and
    // it leaves no zombie behind.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace app
