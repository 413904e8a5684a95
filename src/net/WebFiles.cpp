/*
 * Turns the target of an HTTP request into a regular file under one folder, or into nothing, and
 * picks a media type from a file's extension.
 */
#include "net/WebFiles.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace net {

std::string_view WebFiles::ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".css") return "text/css";
    if (ext == ".png") return "image/png";
    if (ext == ".json") return "application/json";
    if (ext == ".svg") return "image/svg+xml";
    return "application/octet-stream";
}

std::optional<std::filesystem::path> WebFiles::Find(const std::filesystem::path& root, std::string_view target) {
    if (root.empty()) return std::nullopt;
    // The query goes first, so "/app.js?v=2" is looked up as "app.js".
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target.front() != '/') return std::nullopt;
    std::string rel(target.substr(1));
    if (rel.empty()) rel = "index.html";
    // A percent sign is not allowed either, so an encoded name is refused, not decoded.
    for (char c : rel)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' || c == '_'))
            return std::nullopt;
    if (rel.find("..") != std::string::npos || rel.find("//") != std::string::npos || rel.front() == '.' ||
        rel.find("/.") != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    const auto base = std::filesystem::canonical(root, ec);
    if (ec) return std::nullopt;
    // Links are resolved here, and a missing file is no error yet: the regular-file test turns it
    // away, as it does a folder.
    const auto file = std::filesystem::weakly_canonical(base / rel, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // A link inside the folder that leads out of it is refused too.
    const auto [end, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // Paths compare part by part: with base /srv/web, the file /srv/web2/a differs at "web2" and
    // is refused.
    if (end != base.end()) return std::nullopt;
    return file;
}

}  // namespace net
