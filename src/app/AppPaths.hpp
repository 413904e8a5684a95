#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the game finds its assets and keeps its preferences.
class AppPaths {
public:
    struct AssetSearch {
        std::filesystem::path flag;        // --assets
        std::string environment;           // $LUDO_ASSETS
        std::filesystem::path exeDir;      // the folder of the running executable
        std::filesystem::path binToData;   // relative path from the install's bin folder to its data folder
        std::filesystem::path sourceTree;  // the assets of the source tree, for a build that is not installed
    };
    struct Found {
        std::optional<std::filesystem::path> folder;
        std::vector<std::string> warnings;  // an environment value that points nowhere
        std::string error;                  // when no folder was found, or --assets points nowhere
    };

    // --assets, then $LUDO_ASSETS, then an "assets" folder beside the executable, then the install's data folder,
    // then the source tree. A folder given explicitly that does not exist is an error, not skipped.
    static Found FindAssets(const AssetSearch& search);
    static AssetSearch DefaultAssetSearch(const std::filesystem::path& flag);

    // --data-dir, then $LUDO_DATA_DIR, then $XDG_DATA_HOME/ludo, then ~/.local/share/ludo.
    static std::filesystem::path DataDir(const std::filesystem::path& flag, const std::string& envData,
                                         const std::string& xdgDataHome, const std::string& home);
    static std::filesystem::path DefaultDataDir(const std::filesystem::path& flag);

    // The folder of the running executable, symlinks resolved; empty when unknown.
    static std::filesystem::path ExecutableDir();
};

}  // namespace app
