#pragma once
// Placeholder: resource loading is being written; only what Engine uses is here.
#include <filesystem>
namespace engine {
class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
private:
    std::filesystem::path root_;
};
class SceneManager {};
}  // namespace engine
