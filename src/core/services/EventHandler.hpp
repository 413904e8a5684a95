#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"

namespace core {

// A callable with an identity: the same member operation bound to the same receiver gives equal handlers,
// so a handler can be removed with a freshly made copy of itself.
class EventHandler {
public:
    using Fn = std::function<void(const engine::Args&)>;

    EventHandler() = default;

    // `Op` bound to `receiver`. A receiver that is an engine object is held weakly: once it is freed the
    // handler does nothing (the bus may still hold it when its owner never unsubscribed).
    template <auto Op, class T>
    static EventHandler Of(T* receiver) {
        return Bind(Op, receiver);
    }

    // The same, with the operation as a run-time value (marks keep it that way).
    template <class C, class T>
    static EventHandler Bind(void (C::*op)(const engine::Args&), T* receiver) {
        static_assert(std::is_base_of_v<C, T>, "the receiver must have the operation");
        if (!receiver || !op) return {};
        EventHandler h;
        h.key_ = KeyFor<C>(op);
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            const auto* obj = static_cast<const engine::Object*>(receiver);
            h.receiverId_ = obj->Id();
            const uint64_t id = h.receiverId_;
            h.fn_ = [receiver, op, id](const engine::Args& a) {
                if (engine::Object::Find(id) != static_cast<const engine::Object*>(receiver)) return;
                (receiver->*op)(a);
            };
        } else {
            h.receiverId_ = reinterpret_cast<uintptr_t>(static_cast<const void*>(receiver));
            h.fn_ = [receiver, op](const engine::Args& a) { (receiver->*op)(a); };
        }
        return h;
    }

    // A callable whose identity the caller states: equal (receiverId, key) pairs are the same handler.
    static EventHandler Make(Fn fn, uint64_t receiverId, const void* key) {
        EventHandler h;
        if (!fn) return h;
        h.fn_ = std::move(fn);
        h.receiverId_ = receiverId;
        h.key_ = key;
        return h;
    }

    void operator()(const engine::Args& a) const {
        if (fn_) fn_(a);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const EventHandler& o) const {
        return static_cast<bool>(fn_) == static_cast<bool>(o.fn_) && receiverId_ == o.receiverId_ && key_ == o.key_;
    }

    uint64_t ReceiverId() const { return receiverId_; }
    const void* Key() const { return key_; }

    // A stable address per distinct member operation of C; equal member pointers give the same address.
    template <class C>
    static const void* KeyFor(void (C::*op)(const engine::Args&)) {
        struct Entry {
            void (C::*op)(const engine::Args&);
            std::unique_ptr<char> tag;
        };
        static std::vector<Entry> entries;
        for (const auto& e : entries)
            if (e.op == op) return e.tag.get();
        entries.push_back({op, std::make_unique<char>()});
        return entries.back().tag.get();
    }

private:
    Fn fn_;
    uint64_t receiverId_ = 0;
    const void* key_ = nullptr;
};

}  // namespace core
