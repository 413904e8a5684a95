#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace app {

// "Host on this computer": the game starts its own ludo-server for friends on the same network and stops it
// when the game ends. The program is looked for beside the game's executable, then on the PATH, and started
// with an argument vector (no shell); its log goes to a file in the data folder.
class ServerHost {
public:
    explicit ServerHost(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}
    ~ServerHost();
    ServerHost(const ServerHost&) = delete;
    ServerHost& operator=(const ServerHost&) = delete;

    // Starts it on the local network's address and a free port; `serverUrl` is ws://ADDRESS:PORT/play and
    // `inviteBase` http://ADDRESS:PORT. False with the sentence for the player when it cannot.
    bool Start(std::string& serverUrl, std::string& inviteBase, std::string& sentence);
    void Stop();
    bool Running() const { return pid_ > 0; }

    // The address friends on this network reach this computer at: the first IPv4 address of an interface that
    // is up and not the loopback; 127.0.0.1 when there is none.
    static std::string LocalNetworkAddress();
    // ludo-server beside `executable` (or in the build tree's server folder); empty when it is not there.
    static std::filesystem::path BesideExecutable(const std::filesystem::path& executable);

private:
    std::filesystem::path dataFolder_;
    pid_t pid_ = -1;
};

}  // namespace app
