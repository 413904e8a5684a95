#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// Base of everything that others may refer to weakly: nodes and components.
// Every object gets an id that is never reused; Ref<T> resolves through the live registry.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t Id() const { return id_; }
    // True from Destroy() until the memory is freed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // The live object with that id, or nullptr once it is freed.
    static Object* Find(uint64_t id);
    static size_t LiveCount();

protected:
    void MarkDestroying() { destroying_ = true; }

private:
    uint64_t id_;
    bool destroying_ = false;
};

// Weak reference: reads as absent once the object is destroyed (marked or freed).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->Id() : 0), ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : id_(o.RawId()), ptr_(o.Raw()) {}

    // The object, or nullptr when it is gone or being destroyed.
    T* Get() const {
        if (!ptr_) return nullptr;
        Object* o = Object::Find(id_);
        if (o != static_cast<const Object*>(ptr_) || o->IsDestroying()) return nullptr;
        return ptr_;
    }
    // Like Get() but still answers while the object is being destroyed (not after it is freed).
    T* GetEvenIfDestroying() const {
        if (!ptr_) return nullptr;
        return Object::Find(id_) == static_cast<const Object*>(ptr_) ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return Get() == p; }

    uint64_t RawId() const { return id_; }
    T* Raw() const { return ptr_; }
    bool IsSet() const { return ptr_ != nullptr; }

private:
    uint64_t id_ = 0;
    T* ptr_ = nullptr;
};

}  // namespace engine
