#pragma once

#include "engine/base/AppInfo.hpp"

namespace app {

// The game as it describes itself to the engine: title, folders, environment variables, package.
const engine::AppInfo& Identity();

}  // namespace app
