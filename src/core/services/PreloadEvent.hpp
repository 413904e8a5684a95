#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/services/EventHandler.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Value.hpp"

namespace core {

// Event marks: a per-class table of (event name, member operation), kept under the class's exact type.
// RegisterEvents looks the component's dynamic type up, so a subclass never picks up its base's marks.
//
// Declared in the class's .cpp, at namespace scope (the marked operations must be reachable there):
//   LUDO_PRELOAD_EVENTS(GameView, {"GameOver", &GameView::GameOver}, ...);
class PreloadEvent {
public:
    struct Mark {
        std::string eventName;
        // Binds the operation to a component of the declaring class.
        std::function<EventHandler(engine::Component*)> bind;
    };

    template <class T>
    using Entry = std::pair<const char*, void (T::*)(const engine::Args&)>;

    // Replaces the marks of T; the list order is the declaration order. Returns true (for static initialisers).
    template <class T>
    static bool Declare(std::initializer_list<Entry<T>> entries) {
        static_assert(std::is_base_of_v<engine::Component, T>, "marks belong to component classes");
        std::vector<Mark> marks;
        for (const auto& [name, op] : entries) {
            auto fn = op;
            marks.push_back({name, [fn](engine::Component* c) {
                                 return EventHandler::Bind<T>(fn, static_cast<T*>(c));
                             }});
        }
        Set(typeid(T), std::move(marks));
        return true;
    }

    // The marks declared by exactly this type (none for a type that declared none).
    static const std::vector<Mark>& MarksOf(const std::type_info& type);

    // AddListener / RemoveListener for every mark of the component's own class, with it as target.
    static void Register(engine::Component* component);
    static void Unregister(engine::Component* component);

private:
    static void Set(const std::type_info& type, std::vector<Mark> marks);
};

}  // namespace core

#define LUDO_PRELOAD_EVENTS_CAT2(a, b) a##b
#define LUDO_PRELOAD_EVENTS_CAT(a, b) LUDO_PRELOAD_EVENTS_CAT2(a, b)
#define LUDO_PRELOAD_EVENTS(Class, ...)                                                                \
    [[maybe_unused]] static const bool LUDO_PRELOAD_EVENTS_CAT(ludoPreloadEvents_, __COUNTER__) =    \
        ::core::PreloadEvent::Declare<Class>({__VA_ARGS__})
