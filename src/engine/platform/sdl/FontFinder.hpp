#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Finds DejaVu Sans Book and Bold at run time: the usual Debian folder first, then fontconfig.
class FontFinder {
public:
    struct Fonts {
        std::filesystem::path regular, bold;  // empty when not found
        bool Complete() const { return !regular.empty() && !bold.empty(); }
    };

    static Fonts Find();
    // Looks only in these folders for DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    static Fonts FindIn(const std::vector<std::filesystem::path>& folders);

    static constexpr const char* DebianFolder = "/usr/share/fonts/truetype/dejavu";

private:
    static std::filesystem::path AskFontconfig(const char* pattern);
};

}  // namespace engine
