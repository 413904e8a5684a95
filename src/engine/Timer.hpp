#pragma once
// Placeholder: the timer service is being written; only what Engine uses is here.
namespace engine {
class TimerService {
public:
    virtual ~TimerService() = default;
    virtual void OnFrame(double unscaledNowMs) { (void)unscaledNowMs; }
};
}  // namespace engine
