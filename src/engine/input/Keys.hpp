#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/KeyPress.hpp"

namespace engine {

// Key presses, queued like pointer events and delivered in the same step of the frame. The newest handler hears
// a press first; one that returns true keeps it from the older ones, so a screen on top takes its keys first.
class KeyInput {
public:
    using Handler = std::function<bool(const KeyPress&)>;

    // A handle for RemoveHandler; never 0.
    uint64_t AddHandler(Handler handler);
    void RemoveHandler(uint64_t handle);

    void Press(KeyPress press) { queue_.push_back(press); }
    void Dispatch();
    bool HasPending() const { return !queue_.empty(); }

    // Script names: "space", "enter", "tab", "left", "right", "up", "down", "1" to "4", "escape", "h", "s",
    // "backspace", "delete", "home", "end".
    static std::optional<Key> FromName(std::string_view name);

private:
    struct Entry {
        uint64_t handle;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    std::vector<KeyPress> queue_;
    uint64_t next_ = 1;
};

}  // namespace engine
