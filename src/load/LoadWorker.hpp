#pragma once

#include <cstdint>
#include <string>

#include "load/LoadStats.hpp"

namespace load {

struct WorkerConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 7777;
    int32_t rooms = 10;          // of four clients each
    bool personPace = false;     // an intent every 2 s a room; else each as soon as its turn comes
    bool makeRoomsOnly = false;  // each client makes room after room, nothing else
    double seconds = 10;         // of play, after the connections are made
    int32_t connectingAtOnce = 128;
};

// One process's share of the load: connects, plays its rooms for the time given, and returns what it measured.
LoadStats RunWorker(const WorkerConfig& config);

}  // namespace load
