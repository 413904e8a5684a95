/*
 * Keeps component types by name, with a second table from C++ type to name, so a lookup by type
 * goes through both. Emplace starts an entry or starts it over, AddField fills it, and AllFields
 * merges a type's fields with those of its registered bases.
 */
#include "engine/data/ComponentRegistry.hpp"

#include <algorithm>

namespace engine {
namespace {
// Built on first use, so it is ready even for a caller that runs during static initialisation. Map
// entries keep their address when others are added, so references to them hold.
std::map<std::string, ComponentRegistry::TypeInfo>& Types() {
    static std::map<std::string, ComponentRegistry::TypeInfo> types;
    return types;
}
std::map<std::type_index, std::string>& Names() {
    static std::map<std::type_index, std::string> names;
    return names;
}

void Collect(const ComponentRegistry::TypeInfo& info, std::vector<const ComponentRegistry::FieldInfo*>& out,
             std::vector<const ComponentRegistry::TypeInfo*>& seen) {
    if (std::find(seen.begin(), seen.end(), &info) != seen.end()) return;  // a type inherited twice
    seen.push_back(&info);
    // Bases go first so that the type's own fields can replace theirs; a base name that is not
    // registered is skipped.
    for (const auto& base : info.bases)
        if (const auto* b = ComponentRegistry::Find(base)) Collect(*b, out, seen);
    for (const auto& f : info.fields) {
        // A redefined field keeps the inherited place: base fields a, b and own fields b, c give
        // a, own b, c.
        auto same = std::find_if(out.begin(), out.end(), [&](const auto* o) { return o->name == f.name; });
        if (same != out.end())
            *same = &f;
        else
            out.push_back(&f);
    }
}
}  // namespace

std::string ComponentTypeName(std::type_index type) {
    auto it = Names().find(type);
    return it != Names().end() ? it->second : type.name();
}

ComponentRegistry::TypeInfo& ComponentRegistry::Emplace(const std::string& typeName, std::type_index type,
                                                        Factory create) {
    TypeInfo& info = Types()[typeName];
    // The name now passes to another C++ type. The old type loses its entry in Names, but only if
    // that still leads to this name.
    if (info.type != typeid(void) && info.type != type) {
        auto old = Names().find(info.type);
        if (old != Names().end() && old->second == typeName) Names().erase(old);
    }
    info.name = typeName;
    info.type = type;
    info.create = std::move(create);
    // Registering again starts from nothing, so FieldInfo pointers obtained earlier from AllFields
    // must not be used afterwards.
    info.fields.clear();
    info.bases.clear();
    // A type registered under two names is known by the later one.
    Names()[type] = typeName;
    return info;
}

void ComponentRegistry::AddField(TypeInfo& info, std::string name, FieldSetter set) {
    for (auto& f : info.fields) {
        if (f.name == name) {
            f.set = std::move(set);
            return;
        }
    }
    info.fields.push_back({std::move(name), std::move(set)});
}

bool ComponentRegistry::Has(const std::string& typeName) {
    return Types().count(typeName) > 0;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& typeName) {
    auto it = Types().find(typeName);
    return it != Types().end() ? &it->second : nullptr;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) {
    auto it = Names().find(type);
    return it != Names().end() ? Find(it->second) : nullptr;
}

std::vector<const ComponentRegistry::FieldInfo*> ComponentRegistry::AllFields(const TypeInfo& info) {
    std::vector<const FieldInfo*> out;
    std::vector<const TypeInfo*> seen;
    Collect(info, out, seen);
    return out;
}

}  // namespace engine
