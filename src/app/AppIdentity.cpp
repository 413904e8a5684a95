/*
 * Builds the game's description for the engine on the first call and hands every later caller the
 * same object.
 */
#include "app/AppIdentity.hpp"

#ifndef LUDO_SOURCE_ASSETS
#define LUDO_SOURCE_ASSETS ""
#endif

namespace app {

const engine::AppInfo& Identity() {
    static const engine::AppInfo info{
        .title = "Ludo",
        .folderName = "ludo",
        .assetsEnv = "LUDO_ASSETS",
        .dataEnv = "LUDO_DATA_DIR",
        .package = "ludo",
        .sourceAssets = LUDO_SOURCE_ASSETS,
    };
    return info;
}

}  // namespace app
