#include "engine/scene/Object.hpp"

#include <unordered_map>

namespace engine {
namespace {
// Main thread only, like the rest of the scene graph.
std::unordered_map<uint64_t, Object*>& Registry() {
    static std::unordered_map<uint64_t, Object*> r;
    return r;
}
uint64_t nextId = 1;
}  // namespace

Object::Object() : id_(nextId++) { Registry().emplace(id_, this); }
Object::~Object() { Registry().erase(id_); }

Object* Object::Find(uint64_t id) {
    auto& r = Registry();
    auto it = r.find(id);
    return it == r.end() ? nullptr : it->second;
}

size_t Object::LiveCount() { return Registry().size(); }

}  // namespace engine
