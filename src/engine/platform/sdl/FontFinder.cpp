/*
 * Locates a regular and a bold font file, each on its own, so the two may come from different
 * folders. Find tries the fixed folders first, then asks fontconfig for whichever face is still
 * absent, and last lets one face stand in for the other. Both paths stay empty when nothing turns
 * up.
 */
#include "engine/platform/sdl/FontFinder.hpp"

#include <cstdio>
#include <system_error>

namespace engine {
namespace {

// The error code keeps a missing file or an unreadable folder from throwing: the answer is then
// false.
bool IsFontFile(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    const auto ext = p.extension().string();
    return ext == ".ttf" || ext == ".otf" || ext == ".TTF" || ext == ".OTF";
}

}  // namespace

FontFinder::Fonts FontFinder::FindIn(const std::vector<std::filesystem::path>& folders) {
    Fonts fonts;
    for (const auto& folder : folders) {
        if (fonts.regular.empty() && IsFontFile(folder / "DejaVuSans.ttf")) fonts.regular = folder / "DejaVuSans.ttf";
        if (fonts.bold.empty() && IsFontFile(folder / "DejaVuSans-Bold.ttf"))
            fonts.bold = folder / "DejaVuSans-Bold.ttf";
    }
    return fonts;
}

// The command line is fixed text: nothing from outside reaches the shell.
std::filesystem::path FontFinder::AskFontconfig(const char* pattern) {
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < 4096) out.append(buffer, n);
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // fc-match names the nearest font it has, perhaps another family, so the answer is checked for
    // being an existing file of an accepted type.
    if (out.empty() || !IsFontFile(out)) return {};
    return out;
}

FontFinder::Fonts FontFinder::Find() {
    Fonts fonts = FindIn({DebianFolder, "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"});
    if (fonts.regular.empty()) fonts.regular = AskFontconfig("DejaVu Sans:style=Book");
    if (fonts.bold.empty()) fonts.bold = AskFontconfig("DejaVu Sans:style=Bold");
    // One face is better than no text: use it for both weights.
    if (fonts.regular.empty()) fonts.regular = fonts.bold;
    // Does nothing if regular was just filled from bold.
    if (fonts.bold.empty()) fonts.bold = fonts.regular;
    return fonts;
}

}  // namespace engine
