#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.hpp"
#include "engine/data/FieldContext.hpp"

namespace engine {

template <class T>
class TypeBuilder;

// Component types that templates may name, with the fields a template may set. Types register
// from explicit start-up functions (static initialisers would be dropped from static libraries).
// Main thread only.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldSetter = std::function<bool(Component&, const nlohmann::json&, FieldContext&)>;
    struct FieldInfo {
        std::string name;
        FieldSetter set;
    };
    struct TypeInfo {
        std::string name;
        std::type_index type = typeid(void);
        Factory create;  // empty for abstract types, whose fields only serve to be inherited
        std::vector<FieldInfo> fields;
        std::vector<std::type_index> bases;  // types whose fields this one inherits
    };

    // Registers T under typeName (again: replaces the earlier registration). Fields follow on the builder.
    template <class T>
    static TypeBuilder<T> Register(const std::string& typeName);
    static bool Has(const std::string& typeName);
    static const TypeInfo* Find(const std::string& typeName);
    static const TypeInfo* Find(std::type_index type);
    // Every field of the type, inherited ones first, in registration order; a field redefined
    // lower down replaces the inherited one in place.
    static std::vector<const FieldInfo*> AllFields(const TypeInfo& info);

private:
    template <class T>
    friend class TypeBuilder;
    static TypeInfo& Emplace(const std::string& typeName, std::type_index type, Factory create);
    static void AddField(TypeInfo& info, std::string name, FieldSetter set);
};

template <class F>
struct DrawnValue {
    using type = F;
};
template <class X>
struct DrawnValue<Drawn<X>> {
    using type = X;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentRegistry::TypeInfo& info) : info_(&info) {}

    // A public data member of T (or of a base of T) of any type FieldCodec reads.
    template <class F, class C>
    TypeBuilder& Field(const std::string& name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
        return Setter(name, [member](T& self, const nlohmann::json& j, FieldContext& ctx) {
            return FieldCodec<F>::Read(j, self.*member, ctx);
        });
    }

    // An enumeration read by name, exactly as written in `names` (the member may be a drawing part's Drawn<E>).
    template <class F, class C, class E = typename DrawnValue<F>::type>
    TypeBuilder& Enum(const std::string& name, F C::*member, std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
        return Setter(name, [member, names = std::move(names)](T& self, const nlohmann::json& j, FieldContext& ctx) {
            if (!j.is_string()) return ctx.Fail("expected one of " + List(names));
            for (const auto& [text, value] : names) {
                if (text == j.get_ref<const std::string&>()) {
                    self.*member = value;
                    return true;
                }
            }
            return ctx.Fail("unknown value \"" + j.get<std::string>() + "\", expected one of " + List(names));
        });
    }

    // Escape hatch for properties: the setter reads the value itself (ctx.Read, ctx.Fail).
    TypeBuilder& Setter(const std::string& name, std::function<bool(T&, const nlohmann::json&, FieldContext&)> set) {
        ComponentRegistry::AddField(*info_, name,
                                    [set = std::move(set)](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                        T* self = dynamic_cast<T*>(&c);
                                        if (!self) return ctx.Fail("internal: component is not of the registered type");
                                        return set(*self, j, ctx);
                                    });
        return *this;
    }

    // Takes over the fields registered for Base (looked up when a template is read, so Base may
    // register later). For the shared fields of a family of views: Register<HomeView>("HomeView").Inherit<BaseView>().
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Inherit a base class");
        info_->bases.emplace_back(typeid(Base));
        return *this;
    }

private:
    template <class E>
    static std::string List(const std::vector<std::pair<std::string, E>>& names) {
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : ", ") + n.first;
        return out;
    }
    ComponentRegistry::TypeInfo* info_;
};

template <class T>
TypeBuilder<T> ComponentRegistry::Register(const std::string& typeName) {
    static_assert(std::is_base_of_v<Component, T>, "only components register");
    Factory create;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return TypeBuilder<T>(Emplace(typeName, typeid(T), std::move(create)));
}

// Registers the engine's own components (images, texts, layout, ...). Safe to call more than once.
void RegisterEngineComponents();

}  // namespace engine
