/*
 * Picks the folder the game reads its assets from and the one it keeps its data in. The Default
 * functions gather the real flag, environment and executable folder and pass them as arguments to
 * FindAssets and DataDir, which hold the order of preference. An asset folder must exist to be
 * chosen; a data folder given by flag is returned unchecked.
 */
#include "app/AppPaths.hpp"

#include "app/AppIdentity.hpp"

#include <cstdlib>
#include <system_error>

#ifndef LUDO_BIN_TO_DATA
#define LUDO_BIN_TO_DATA "../share/ludo"
#endif

namespace app {
namespace {

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

// An unset variable and one set to nothing both come back empty, and FindAssets skips either
// without a warning.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Resolves symlinks and dot segments through the disk; if that fails, only the text of the path is
// tidied.
std::filesystem::path Clean(const std::filesystem::path& p) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : canonical;
}

}  // namespace

AppPaths::Found AppPaths::FindAssets(const AssetSearch& s) {
    Found found;
    if (!s.flag.empty()) {
        if (IsFolder(s.flag))
            found.folder = Clean(s.flag);
        else
            found.error = "--assets: no folder '" + s.flag.string() + "'";
        return found;
    }
    if (!s.environment.empty()) {
        if (IsFolder(s.environment)) {
            found.folder = Clean(s.environment);
            return found;
        }
        found.warnings.push_back("LUDO_ASSETS points to '" + s.environment + "', which is not a folder; ignored");
    }
    std::vector<std::filesystem::path> candidates;
    if (!s.exeDir.empty()) {
        candidates.push_back(s.exeDir / "assets");
        // With no symlinks involved, /usr/bin and ../share/ludo join to /usr/bin/../share/ludo,
        // which Clean shortens to /usr/share/ludo.
        if (!s.binToData.empty()) candidates.push_back(s.exeDir / s.binToData);
    }
    if (!s.sourceTree.empty()) candidates.push_back(s.sourceTree);
    for (const auto& c : candidates) {
        if (IsFolder(c)) {
            found.folder = Clean(c);
            return found;
        }
    }
    found.error = "cannot find the game's assets (tried";
    for (const auto& c : candidates) found.error += " '" + c.string() + "'";
    found.error += "); give them with --assets DIR or LUDO_ASSETS";
    return found;
}

AppPaths::AssetSearch AppPaths::DefaultAssetSearch(const std::filesystem::path& flag) {
    return {flag, Env(Identity().assetsEnv.c_str()), ExecutableDir(), LUDO_BIN_TO_DATA, Identity().sourceAssets};
}

std::filesystem::path AppPaths::DataDir(const std::filesystem::path& flag, const std::string& envData,
                                        const std::string& xdgDataHome, const std::string& home) {
    if (!flag.empty()) return flag;
    return Identity().DataFolder(envData, xdgDataHome, home);
}

std::filesystem::path AppPaths::DefaultDataDir(const std::filesystem::path& flag) {
    return DataDir(flag, Env(Identity().dataEnv.c_str()), Env("XDG_DATA_HOME"), Env("HOME"));
}

// Follows the link Linux keeps for the running process. If it cannot be read the path is empty,
// and FindAssets then leaves out both candidates built on it.
std::filesystem::path AppPaths::ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace app
