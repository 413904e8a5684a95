#pragma once

#include <functional>

namespace core {

// A reward-video advertising service. Whether and when the callback runs is the provider's.
class AdProvider {
public:
    virtual ~AdProvider() = default;
    virtual void ShowRewardVideo(std::function<void()> callback) = 0;
};

}  // namespace core
