#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace net {

// The files of the browser build, served read-only from one folder.
class WebFiles {
public:
    // The file under `root` a request target names ("/" is index.html; a query is ignored), or nothing: only
    // letters, digits and "/ . - _", no "..", no hidden names, nothing that resolves outside the root.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& root, std::string_view target);
    static std::string_view ContentType(const std::filesystem::path& file);
};

}  // namespace net
