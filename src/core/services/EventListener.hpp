#pragma once

#include "core/services/EventHandler.hpp"

namespace core {

// One registration on the bus.
struct EventListener {
    EventHandler handler;
    bool isOnce = false;
};

}  // namespace core
