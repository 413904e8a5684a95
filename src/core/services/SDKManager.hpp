#pragma once

#include <functional>
#include <memory>

#include "core/services/AdProvider.hpp"

namespace core {

// The single bridge to the reward-video provider. No provider is installed, so requests do nothing.
class SDKManager {
public:
    static SDKManager* Instance();

    // Hands the callback on to the provider unchanged; without a provider the callback never runs.
    void ShowRewardVideo(std::function<void()> callback);

    std::shared_ptr<AdProvider> provider;

private:
    SDKManager() = default;
};

}  // namespace core
