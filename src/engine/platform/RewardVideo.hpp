#pragma once

#include <functional>

namespace engine {

// A reward-video advertising service. None is installed on the desktop.
class RewardVideoProvider {
public:
    virtual ~RewardVideoProvider() = default;
    // Shows a video; whether and when onDone runs is the provider's.
    virtual void ShowRewardVideo(std::function<void()> onDone) = 0;
};

}  // namespace engine
