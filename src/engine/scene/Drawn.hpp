#pragma once

#include <type_traits>
#include <utility>

namespace engine {

class Component;
// Tells the component's node that what it draws changed (nothing before the component is attached).
void NoteDrawnChange(const Component* owner);

// A field of a drawing part. It reads as its value; assigning a different value, or Edit(), tells the node,
// so that the display list redoes only what changed since the last frame.
template <class T>
class Drawn {
public:
    explicit Drawn(Component* owner, T value = T{}) : value_(std::move(value)), owner_(owner) {}
    Drawn(const Drawn&) = delete;

    Drawn& operator=(T value) {
        if (!(value_ == value)) {
            value_ = std::move(value);
            NoteDrawnChange(owner_);
        }
        return *this;
    }
    Drawn& operator=(const Drawn& other) { return *this = other.value_; }

    operator const T&() const { return value_; }
    const T& Get() const { return value_; }
    const T& operator*() const { return value_; }
    // Reaches through to the member, or through a pointer held (a sprite's size).
    decltype(auto) operator->() const {
        if constexpr (requires { value_.operator->(); })
            return (value_);
        else
            return &value_;
    }
    // A held pointer tests as itself.
    explicit operator bool() const
        requires(std::is_class_v<T> && std::is_constructible_v<bool, const T&>)
    {
        return static_cast<bool>(value_);
    }
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Drawn> && requires(const T& t, const U& u) { t == u; })
    friend bool operator==(const Drawn& a, const U& b) {
        return a.value_ == b;
    }
    // For changes in place (one channel of a colour, a point of a line); counts as a change.
    T& Edit() {
        NoteDrawnChange(owner_);
        return value_;
    }

private:
    T value_;
    Component* owner_;
};

}  // namespace engine
