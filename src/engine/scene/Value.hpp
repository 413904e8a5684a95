#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

// A dynamically typed value of an argument array (events, view openings).
using Callback = std::function<void()>;
using Value = std::variant<std::monostate, int32_t, bool, float, std::string, Ref<Node>, Ref<Component>, Callback>;
using Args = std::vector<Value>;

// Typed reads that answer absent (nullptr / std::nullopt) instead of failing on a wrong kind.
inline const int32_t* AsInt(const Value& v) { return std::get_if<int32_t>(&v); }
inline const bool* AsBool(const Value& v) { return std::get_if<bool>(&v); }
inline const std::string* AsString(const Value& v) { return std::get_if<std::string>(&v); }
inline Node* AsNode(const Value& v) {
    auto* r = std::get_if<Ref<Node>>(&v);
    return r ? r->Get() : nullptr;
}
template <class T>
T* AsComponent(const Value& v) {
    auto* r = std::get_if<Ref<Component>>(&v);
    return r ? dynamic_cast<T*>(r->Get()) : nullptr;
}
inline const Callback* AsCallback(const Value& v) { return std::get_if<Callback>(&v); }

// The text form of a value, as "{0}" formatting shows it (booleans as "True"/"False").
std::string ToText(const Value& v);

}  // namespace engine
