#pragma once
// Placeholder: the host bridge is being written; only what Engine uses is here.
namespace engine {
class StringBridge {
public:
    virtual ~StringBridge() = default;
};
}  // namespace engine
