#pragma once
// Placeholder: pointer dispatch is being written; only what Engine uses is here.
namespace engine {
class Engine;
class PointerInput {
public:
    void Dispatch(Engine& engine) { (void)engine; }
};
}  // namespace engine
