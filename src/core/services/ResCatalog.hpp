#pragma once

#include <string>
#include <vector>

namespace core {

// What the loading scene loads before the game scene starts, list by list in this order.
struct ResCatalog {
    static std::vector<std::string> TexturePathEnum;
    static std::vector<std::string> AudioPathEnum;
    static std::vector<std::string> PrefabPathEnum;
    static std::vector<std::string> SkeletonPathEnum;
};

}  // namespace core
