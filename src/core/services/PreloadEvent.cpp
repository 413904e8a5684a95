/*
 * Keeps the event marks by exact class and subscribes or unsubscribes a component for all marks of
 * its dynamic type.
 */
#include "core/services/PreloadEvent.hpp"

#include <unordered_map>

#include "core/services/EventCenter.hpp"

namespace core {
namespace {

// Built on first use, because Declare runs from static initialisers of other source files, whose
// order is not fixed.
std::unordered_map<std::type_index, std::vector<PreloadEvent::Mark>>& Table() {
    static std::unordered_map<std::type_index, std::vector<PreloadEvent::Mark>> table;
    return table;
}

}  // namespace

void PreloadEvent::Set(const std::type_info& type, std::vector<Mark> marks) { Table()[type] = std::move(marks); }

const std::vector<PreloadEvent::Mark>& PreloadEvent::MarksOf(const std::type_info& type) {
    static const std::vector<Mark> none;
    auto& table = Table();
    auto it = table.find(type);
    return it == table.end() ? none : it->second;
}

void PreloadEvent::Register(engine::Component* component) {
    if (!component) return;
    for (const auto& m : MarksOf(typeid(*component)))
        EventCenter::AddListener(m.eventName, m.bind(component), component, false);
}

void PreloadEvent::Unregister(engine::Component* component) {
    if (!component) return;
    // Binding afresh works: the same operation and receiver give a handler equal to the one
    // Register added.
    for (const auto& m : MarksOf(typeid(*component)))
        EventCenter::RemoveListener(m.eventName, m.bind(component), component);
}

}  // namespace core
