#pragma once
// Placeholder: the tween library is being written; only what Engine uses is here.
namespace engine {
class TweenManager {
public:
    void Update(float dt) { (void)dt; }
};
}  // namespace engine
