#include "core/services/SDKManager.hpp"

namespace core {

SDKManager* SDKManager::instance = nullptr;

SDKManager* SDKManager::Instance() {
    // Lives to the end of the process, like the other services.
    if (!instance) instance = new SDKManager();
    return instance;
}

void SDKManager::ShowRewardVideo(std::function<void()> callback) {
    if (provider) provider->ShowRewardVideo(std::move(callback));
}

}  // namespace core
