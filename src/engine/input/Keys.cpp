/*
 * Presses gathered in a queue are handed out in batches to handlers stored in the order they were
 * added. Each handler gets its own number, and removal and delivery find it by that number, not by
 * its place, which can shift while a press is being delivered. A fixed table turns script names
 * into keys.
 */
#include "engine/input/Keys.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

uint64_t KeyInput::AddHandler(Handler handler) {
    handlers_.push_back({next_, std::move(handler)});
    return next_++;
}

void KeyInput::RemoveHandler(uint64_t handle) {
    // A handle that is unknown or already removed matches no entry, so the call changes nothing.
    std::erase_if(handlers_, [handle](const Entry& e) { return e.handle == handle; });
}

void KeyInput::Dispatch() {
    std::vector<KeyPress> presses;
    // Emptied before delivery: a press queued by a handler waits for the next Dispatch instead of
    // growing the vector being walked.
    presses.swap(queue_);
    for (const KeyPress& press : presses) {
        // Handlers may add or remove handlers (a key that opens a pop-up): walk a snapshot of handles and skip
        // any removed on the way.
        std::vector<uint64_t> order;
        // Taken again for each press, so a handler added during one press misses that press but
        // can hear the next in the same batch.
        for (const Entry& e : handlers_) order.push_back(e.handle);
        // With handles 1, 2 and 3 the order is 3, 2, 1; when 2 returns true, 1 is not called.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                      [h = *it](const Entry& e) { return e.handle == h; });
            if (found == handlers_.end()) continue;
            Handler handler = found->handler;  // a copy: the handler may remove itself
            if (handler(press)) break;
        }
    }
}

std::optional<Key> KeyInput::FromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Key>, 18> names{{{"space", Key::Space},
                                                                              {"enter", Key::Enter},
                                                                              {"tab", Key::Tab},
                                                                              {"left", Key::Left},
                                                                              {"right", Key::Right},
                                                                              {"up", Key::Up},
                                                                              {"down", Key::Down},
                                                                              {"1", Key::Digit1},
                                                                              {"2", Key::Digit2},
                                                                              {"3", Key::Digit3},
                                                                              {"4", Key::Digit4},
                                                                              {"escape", Key::Escape},
                                                                              {"h", Key::H},
                                                                              {"s", Key::S},
                                                                              {"backspace", Key::Backspace},
                                                                              {"delete", Key::Delete},
                                                                              {"home", Key::Home},
                                                                              {"end", Key::End}}};
    // The match is exact and case-sensitive: "up" gives Key::Up, while "Up" gives nullopt.
    for (const auto& [n, k] : names)
        if (n == name) return k;
    return std::nullopt;
}

}  // namespace engine
