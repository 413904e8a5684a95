#pragma once

#include <cstddef>
#include <string>

#include "core/services/EventHandler.hpp"
#include "core/services/EventListener.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"

namespace core {

// The process-wide publish/subscribe bus. Events are names; every handler of one dispatch gets the same array.
// Listeners are grouped per target (the object that owns them), targets in the order they first registered.
class EventCenter {
public:
    static void AddListener(const std::string& eventName, EventHandler handler, const engine::Object* target,
                            bool isOnce = false);
    static void RemoveListener(const std::string& eventName, const EventHandler& handler,
                               const engine::Object* target);
    // Calls, before returning, every handler registered when the dispatch began. A failure thrown by a
    // handler is not caught: the later handlers are skipped and it reaches the caller.
    static void Dispatch(const std::string& eventName, const engine::Args& args = {});

    // For tests and diagnostics.
    static bool HasEntry(const std::string& eventName);
    static size_t ListenerCount(const std::string& eventName, const engine::Object* target);
    static void Clear();
};

}  // namespace core
