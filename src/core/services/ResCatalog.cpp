/*
 * Defines the preload lists: three audio paths, twelve prefabs, no textures or skeletons. They are
 * filled during static initialisation, so static initialisers in other source files must not read
 * them.
 */
#include "core/services/ResCatalog.hpp"

namespace core {

std::vector<std::string> ResCatalog::TexturePathEnum = {};
std::vector<std::string> ResCatalog::AudioPathEnum = {"Audios/bgm", "Audios/click", "Audios/gold"};
std::vector<std::string> ResCatalog::PrefabPathEnum = {
    "Prefabs/Views/HomeView", "Prefabs/Views/GameView", "Prefabs/Pops/GetGoldPop", "Prefabs/Pops/SettlementPop",
    "Prefabs/Pops/SettingPop", "Prefabs/Pops/DetailsPop", "Prefabs/Pops/TablePop", "Prefabs/Tips/GoldTip",
    "Prefabs/Tips/TextTip",    "Prefabs/UI/MenuUI",       "Prefabs/Entity/Gold",
    "Prefabs/Entity/Avatars"};
std::vector<std::string> ResCatalog::SkeletonPathEnum = {};

}  // namespace core
