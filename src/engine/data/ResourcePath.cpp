/*
 * Keeps a resource path inside the assets root in two stages: a check of the text alone, then one
 * against the disk. The text check walks the path name by name and stops at the first fault. The
 * disk check follows the links in both the root and the file before comparing them, which a check
 * of the text cannot do. Neither calls the other, so a caller needing both runs both, as
 * Resources::Find does.
 */
#include "engine/data/ResourcePath.hpp"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {
bool Refuse(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}
std::string Quoted(std::string_view path) {
    std::string out(1, '"');
    out.append(path);
    out += '"';
    return out;
}
}  // namespace

bool ResourcePath::IsWellFormed(std::string_view path, std::string* why) {
    if (path.empty()) return Refuse(why, "resource path is empty");
    if (path.find('\0') != std::string_view::npos) return Refuse(why, "resource path has a NUL character");
    if (path.find('\\') != std::string_view::npos)
        return Refuse(why, "resource path " + Quoted(path) + " has a backslash");
    if (path.front() == '/') return Refuse(why, "resource path " + Quoted(path) + " is absolute");
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // With no slash left the count is npos, so the rest of the text is taken. "A/" gives "A"
        // and then an empty name, refused like the one in "A//B".
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (name.empty()) return Refuse(why, "resource path " + Quoted(path) + " has an empty folder or file name");
        if (name == "." || name == "..")
            return Refuse(why, "resource path " + Quoted(path) + " has a \".\" or \"..\" name");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ResourcePath::ResolveInside(const std::filesystem::path& root,
                                                                 const std::string& relative, std::string* why) {
    // An empty *why beside nullopt means absent, so an older message must not survive.
    if (why) why->clear();
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::canonical(root, ec);
    if (ec) return std::nullopt;  // no assets root: nothing exists
    const std::filesystem::path file = std::filesystem::canonical(base / relative, ec);
    if (ec) return std::nullopt;
    // Compare whole path components, so that "assets2" is not taken for a folder inside "assets".
    auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // A link to /etc/x under /game/assets stops the match at "game", before the end of base.
    if (b != base.end()) {
        if (why) *why = "resource " + Quoted(relative) + " resolves outside the assets";
        return std::nullopt;
    }
    // A named pipe or a device in the assets would block or never end when read: named, and not used.
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (why && std::filesystem::exists(file, ec)) *why = "resource " + Quoted(relative) + " is not a regular file";
        return std::nullopt;
    }
    return file;
}

}  // namespace engine
