#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

struct SDL_Texture;

namespace engine {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// Textures by key, least recently used first out once their pixels pass a byte budget.
template <class Key, class Hash = std::hash<Key>>
class TextureCache {
public:
    using Entry = CachedTexture;
    using Destroy = void (*)(SDL_Texture*);

    TextureCache(size_t budgetBytes, Destroy destroy) : budget_(budgetBytes), destroy_(destroy) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The entry, marked as just used; nullptr when absent.
    const Entry* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    // Takes ownership of the texture. The newest entry is kept even when it alone passes the budget.
    const Entry* Insert(const Key& key, Entry entry) {
        if (auto it = index_.find(key); it != index_.end()) Erase(it);
        order_.emplace_front(key, entry);
        index_.emplace(key, order_.begin());
        bytes_ += Bytes(entry);
        while (bytes_ > budget_ && order_.size() > 1) Erase(index_.find(order_.back().first));
        return &order_.front().second;
    }

    void Clear() {
        for (auto& [key, entry] : order_)
            if (entry.texture) destroy_(entry.texture);
        order_.clear();
        index_.clear();
        bytes_ = 0;
    }

    size_t Size() const { return order_.size(); }
    size_t BytesUsed() const { return bytes_; }

private:
    using List = std::list<std::pair<Key, Entry>>;
    static size_t Bytes(const Entry& e) { return static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4; }
    void Erase(typename std::unordered_map<Key, typename List::iterator, Hash>::iterator it) {
        bytes_ -= Bytes(it->second->second);
        if (it->second->second.texture) destroy_(it->second->second.texture);
        order_.erase(it->second);
        index_.erase(it);
    }

    size_t budget_;
    Destroy destroy_;
    size_t bytes_ = 0;
    List order_;
    std::unordered_map<Key, typename List::iterator, Hash> index_;
};

}  // namespace engine
