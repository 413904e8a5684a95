/*
 * Keeps one table for the process, from event name to targets, each with its own listeners, and
 * calls them on dispatch. A target is recognised by address and id together, so a new object at a
 * freed address isn't taken for the old one. Targets that have died are dropped when a listener is
 * added to their event or the event is dispatched. Dispatch works from a copy of the handlers, so
 * they may change the table while it runs.
 */
#include "core/services/EventCenter.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.hpp"

namespace core {
namespace {

// One object's listeners for one event. The pointer is only compared, not followed, because the
// object may be gone; the id is copied at registration for the same reason.
struct TargetEntry {
    uint64_t id;
    const engine::Object* ptr;
    std::vector<EventListener> listeners;

    // A target that was freed without unsubscribing must never be called.
    bool Alive() const { return engine::Object::Find(id) == ptr; }
};

using TargetList = std::vector<TargetEntry>;

std::unordered_map<std::string, TargetList>& Table() {
    // Created on first use, so listeners can register during static initialization in any order.
    static std::unordered_map<std::string, TargetList> listenerTable;
    return listenerTable;
}

// Reads the id from `target`, so the object passed in must still be alive.
TargetEntry* FindTarget(TargetList& list, const engine::Object* target) {
    for (auto& t : list)
        if (t.ptr == target && t.id == target->Id()) return &t;
    return nullptr;
}

// Drops targets that were freed while still registered; they would otherwise pile up across scenes.
void PruneDead(TargetList& list) {
    std::erase_if(list, [](const TargetEntry& t) { return !t.Alive(); });
}

}  // namespace

void EventCenter::AddListener(const std::string& eventName, EventHandler handler, const engine::Object* target,
                              bool isOnce) {
    if (!target || !handler) {
        engine::Log::Warning("Event: " + eventName + " listener or target cannot be null");
        return;
    }
    TargetList& targets = Table()[eventName];
    PruneDead(targets);
    TargetEntry* entry = FindTarget(targets, target);
    if (!entry) {
        targets.push_back({target->Id(), target, {}});
        // Taken from the list after push_back, which may have moved the entries.
        entry = &targets.back();
    }
    for (const auto& l : entry->listeners) {
        // The same handler is refused a second time on one target, and the first registration
        // keeps its isOnce value. The message says that it was registered twice.
        if (l.handler == handler) {
            engine::Log::Warning("Event: " + eventName + " 重复注册");
            return;
        }
    }
    entry->listeners.push_back({std::move(handler), isOnce});
}

void EventCenter::RemoveListener(const std::string& eventName, const EventHandler& handler,
                                 const engine::Object* target) {
    if (!target || !handler) return;
    auto& table = Table();
    auto it = table.find(eventName);
    if (it == table.end()) return;
    TargetList& targets = it->second;
    TargetEntry* entry = FindTarget(targets, target);
    if (!entry) return;
    auto& ls = entry->listeners;
    for (auto l = ls.begin(); l != ls.end(); ++l) {
        if (l->handler == handler) {
            // Erasing invalidates the iterator, so the loop has to stop. One match is enough, as
            // AddListener refuses duplicates.
            ls.erase(l);
            break;
        }
    }
    if (!ls.empty()) return;
    std::erase_if(targets, [&](const TargetEntry& t) { return &t == entry; });
    // `targets` lives inside this table entry and must not be used after the erase.
    if (targets.empty()) table.erase(it);
}

void EventCenter::Dispatch(const std::string& eventName, const engine::Args& args) {
    auto& table = Table();
    auto it = table.find(eventName);
    if (it == table.end()) return;
    TargetList& targets = it->second;
    PruneDead(targets);

    // Handlers run target by target, not strictly by time of registration: if A, B and then A
    // again register, both of A's run before B's. Changes made by a handler count from the next
    // dispatch.
    std::vector<EventHandler> snapshot;
    std::vector<const engine::Object*> onceTargets;
    for (const auto& t : targets) {
        for (const auto& l : t.listeners) {
            snapshot.push_back(l.handler);
            // A target with two once-listeners is listed twice; the second removal finds nothing
            // and does no harm.
            if (l.isOnce) onceTargets.push_back(t.ptr);
        }
    }
    // A once-listener takes its whole target off this event, ordinary listeners included.
    for (const engine::Object* o : onceTargets)
        std::erase_if(targets, [o](const TargetEntry& t) { return t.ptr == o; });

    // `targets` may be changed (or the entry erased) by the handlers; only the snapshot is used from here.
    for (const auto& h : snapshot) h(args);
}

bool EventCenter::HasEntry(const std::string& eventName) {
    auto& table = Table();
    auto it = table.find(eventName);
    // Dropping once-targets in Dispatch can leave an event with an empty list, so finding the name
    // alone doesn't prove that anyone listens.
    return it != table.end() && !it->second.empty();
}

size_t EventCenter::ListenerCount(const std::string& eventName, const engine::Object* target) {
    auto& table = Table();
    auto it = table.find(eventName);
    if (it == table.end() || !target) return 0;
    const TargetEntry* entry = FindTarget(it->second, target);
    return entry ? entry->listeners.size() : 0;
}

void EventCenter::Clear() { Table().clear(); }

}  // namespace core
