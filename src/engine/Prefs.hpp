#pragma once
// Placeholder: the preference store is being written; only what Engine uses is here.
#include <filesystem>
namespace engine {
class Prefs {
public:
    explicit Prefs(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void SaveIfDirty() {}
private:
    std::filesystem::path folder_;
};
}  // namespace engine
