#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The application the engine runs, as it describes itself: the engine names none of its own.
struct AppInfo {
    std::string title;                   // the window's title
    std::string folderName;              // its folder under the user's data home
    std::string assetsEnv;               // environment variable that names the assets folder ("" none)
    std::string dataEnv;                 // environment variable that names the data folder ("" none)
    std::string package;                 // the platform's id for it (string resources, runtime classes)
    std::filesystem::path sourceAssets;  // the source tree's assets, for a build that is not installed

    // The data folder: envData, then xdgDataHome/<folder> (XDG wants it absolute; a relative one is ignored),
    // then home/.local/share/<folder>, then .<folder> in the working folder.
    std::filesystem::path DataFolder(const std::string& envData, const std::string& xdgDataHome,
                                     const std::string& home) const;
    // The same from this process's environment.
    std::filesystem::path DataFolder() const;
    // $<assetsEnv> when set, else the source tree's assets, else "assets" in the working folder.
    std::filesystem::path AssetsFolder() const;
};

}  // namespace engine
