#include "core/services/SDKManager.hpp"

namespace core {

SDKManager* SDKManager::Instance() {
    // Made on first use and freed when the process exits, like the other services.
    static SDKManager instance;
    return &instance;
}

void SDKManager::ShowRewardVideo(std::function<void()> callback) {
    if (provider) provider->ShowRewardVideo(std::move(callback));
}

}  // namespace core
