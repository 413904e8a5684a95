#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/services/ResRequestAwaiter.hpp"
#include "engine/Engine.hpp"
#include "engine/data/Resource.hpp"
#include "engine/data/Resources.hpp"
#include "engine/time/Task.hpp"

namespace core {

// Loads resources by kind and path and keeps every one for the rest of the run.
class ResLoader {
public:
    // Completes within the call when the path is cached (with null when the cached resource is of another
    // kind); otherwise loads through the platform and fails with "Failed to load resource at <url>".
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAsync(const std::string& url) {
        return LoadAsyncFrom<T>(url);  // the coroutine keeps its own copy of the path
    }

    // The cached resource of that path if it is a T; null otherwise. Never loads.
    template <class T>
    static std::shared_ptr<T> Get(const std::string& path) {
        auto& cache = Cache();
        auto it = cache.find(path);
        return it == cache.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    static ResRequestAwaiter GetAwaiter(std::shared_ptr<engine::LoadRequest> request) {
        return ResRequestAwaiter(std::move(request));
    }

    // Forgets everything (tests only: the cache otherwise lives as long as the process).
    static void Clear() { Cache().clear(); }

    template <class T>
    static constexpr engine::ResourceKind KindOf();

private:
    static std::unordered_map<std::string, std::shared_ptr<engine::Resource>>& Cache();
    static void Store(const std::string& path, std::shared_ptr<engine::Resource> resource) {
        Cache()[path] = std::move(resource);
    }

    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAsyncFrom(std::string url) {
        if (Cache().count(url)) co_return Get<T>(url);
        auto request = engine::Engine::Get().Res().LoadAsync(KindOf<T>(), url);
        ResRequestAwaiter awaiter = GetAwaiter(request);
        if (!awaiter.IsCompleted()) co_await awaiter;
        auto resource = std::dynamic_pointer_cast<T>(request->Result());
        if (!resource) co_return engine::Fail("Failed to load resource at " + url);
        Store(url, resource);
        co_return resource;
    }
};

template <class T>
constexpr engine::ResourceKind ResLoader::KindOf() {
    if constexpr (std::is_same_v<T, engine::TemplateAsset>) return engine::ResourceKind::Template;
    else if constexpr (std::is_same_v<T, engine::SpriteAsset>) return engine::ResourceKind::Sprite;
    else if constexpr (std::is_same_v<T, engine::AudioClipAsset>) return engine::ResourceKind::AudioClip;
    else if constexpr (std::is_same_v<T, engine::MaterialAsset>) return engine::ResourceKind::Material;
    else {
        static_assert(std::is_same_v<T, engine::SkeletonAsset>, "not a resource kind");
        return engine::ResourceKind::Skeleton;
    }
}

}  // namespace core
