#pragma once

#include <functional>
#include <string>

namespace screens {

// "Host on this computer": a room server started by the game beside itself, for friends on the same network.
// The platform says how (the desktop starts its ludo-server); where it cannot, the button is not shown.
class OnlineHost {
public:
    // Starts the server; gives the address the game and its invite links use, or the sentence why not.
    using Starter = std::function<bool(std::string& serverUrl, std::string& inviteBase, std::string& sentence)>;
    static void SetStarter(Starter start);
    static bool Available();
    // Starts it (once; later calls reuse the running one) and points online play at it.
    static bool Start(std::string& sentence);
};

}  // namespace screens
