#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Resource paths are "Folder/name" texts relative to the assets root. These checks keep a path
// from opening anything outside the root, whatever the text or the links on disk say.
class ResourcePath {
public:
    // Whether the text has the shape of a resource path: not empty, relative, "/" between non-empty
    // names, no "." or ".." names, no backslash or NUL. *why says what is wrong.
    static bool IsWellFormed(std::string_view path, std::string* why = nullptr);

    // The regular file `relative` under `root`, with every link resolved, when it exists and stays
    // inside the root; nullopt otherwise (*why says why, or is left empty when there is no such file).
    static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                              const std::string& relative, std::string* why = nullptr);
};

}  // namespace engine
