#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Texture;

namespace engine {

// A texture the cache owns; destroyed with the entry.
struct CachedTexture {
    CachedTexture() = default;
    CachedTexture(SDL_Texture* t, int w, int h) : texture(t), width(w), height(h) {}
    CachedTexture(CachedTexture&& o) noexcept
        : texture(o.texture), width(o.width), height(o.height), middle(o.middle) {
        o.texture = nullptr;
    }
    CachedTexture& operator=(CachedTexture&& o) noexcept {
        std::swap(texture, o.texture);
        width = o.width, height = o.height, middle = o.middle;
        return *this;
    }
    ~CachedTexture();

    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint32_t middle = 0;  // of a texture made opaque: its middle pixel (ARGB)
    size_t Bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

// An anti-aliased coverage mask, one byte a pixel: what a shape or a text covers, before it is coloured.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    size_t Bytes() const { return alpha.size(); }
};

// Values by key, least recently used first out once their Bytes() pass a budget.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(size_t budgetBytes) : budget_(budgetBytes) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value, marked as just used; nullptr when absent.
    const Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    // The newest entry is kept even when it alone passes the budget. Pointers from Find stay valid
    // until the next Insert.
    const Value* Insert(const Key& key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) Erase(it);
        bytes_ += value.Bytes();
        order_.emplace_front(key, std::move(value));
        index_.emplace(key, order_.begin());
        while (bytes_ > budget_ && order_.size() > 1) Erase(index_.find(order_.back().first));
        return &order_.front().second;
    }

    // Lets the least recently used entries go until `bytes` more fit in the budget. Called before a value is
    // made, so that the new value and those it pushes out are not held at once; Insert then evicts nothing more.
    // Pointers from Find are invalid after it, as after an Insert.
    void MakeRoom(size_t bytes) {
        while (!order_.empty() && bytes_ + bytes > budget_) Erase(index_.find(order_.back().first));
    }

    void SetBudget(size_t budgetBytes) {
        budget_ = budgetBytes;
        while (bytes_ > budget_ && order_.size() > 1) Erase(index_.find(order_.back().first));
    }

    void Clear() {
        index_.clear();
        order_.clear();
        bytes_ = 0;
    }
    size_t Size() const { return order_.size(); }
    size_t BytesUsed() const { return bytes_; }

private:
    using List = std::list<std::pair<Key, Value>>;
    void Erase(typename std::unordered_map<Key, typename List::iterator, Hash>::iterator it) {
        bytes_ -= it->second->second.Bytes();
        order_.erase(it->second);
        index_.erase(it);
    }

    size_t budget_;
    size_t bytes_ = 0;
    List order_;
    std::unordered_map<Key, typename List::iterator, Hash> index_;
};

}  // namespace engine
