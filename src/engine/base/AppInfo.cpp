/*
 * Picks the data and assets folders by trying sources in a fixed order, the first usable one
 * winning. Nothing is created or looked up on disk here.
 */
#include "engine/base/AppInfo.hpp"

#include <cstdlib>

namespace engine {
namespace {
std::string Env(const std::string& name) {
    if (name.empty()) return "";
    const char* v = std::getenv(name.c_str());
    // getenv gives null for an unset variable, which a string cannot be built from, so unset and
    // empty look alike to callers.
    return v ? v : "";
}
}  // namespace

std::filesystem::path AppInfo::DataFolder(const std::string& envData, const std::string& xdgDataHome,
                                          const std::string& home) const {
    if (!envData.empty()) return envData;
    // An application that gave no name still gets a folder of its own, never the data home itself.
    const std::string folder = folderName.empty() ? "app" : folderName;
    // With folder "game", "/x" gives /x/game, while a relative "x" is passed over and home "/h"
    // gives /h/.local/share/game.
    if (!xdgDataHome.empty() && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / folder;
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / folder;
    return "." + folder;
}

std::filesystem::path AppInfo::DataFolder() const {
    return DataFolder(Env(dataEnv), Env("XDG_DATA_HOME"), Env("HOME"));
}

std::filesystem::path AppInfo::AssetsFolder() const {
    if (std::string env = Env(assetsEnv); !env.empty()) return env;
    if (!sourceAssets.empty()) return sourceAssets;
    return "assets";
}

}  // namespace engine
