/*
 * Typed events go to the one current owner, whose handle is checked on End and Update, so late
 * calls from an earlier owner do nothing.
 */
#include "engine/input/TextInput.hpp"

#include <utility>

namespace engine {

uint64_t TextInput::Begin(Handler handler, std::function<void()> lost, const std::string& text, size_t cursor) {
    std::function<void()> oldLost = std::move(lost_);
    const bool had = owner_ != 0;
    owner_ = next_++;
    handler_ = std::move(handler);
    lost_ = std::move(lost);
    // Called after the new owner is in place: if the old one calls End from here, its stale handle
    // cannot stop the new typing.
    if (had && oldLost) oldLost();
    if (platform_) platform_(true, text, cursor);
    return owner_;
}

void TextInput::End(uint64_t handle) {
    if (handle == 0 || handle != owner_) return;
    owner_ = 0;
    handler_ = nullptr;
    lost_ = nullptr;
    queue_.clear();
    if (platform_) platform_(false, {}, 0);
}

void TextInput::Update(uint64_t handle, const std::string& text, size_t cursor) {
    if (handle == 0 || handle != owner_) return;
    if (platform_) platform_(true, text, cursor);
}

void TextInput::Dispatch() {
    std::vector<TextEvent> events;
    events.swap(queue_);
    for (const TextEvent& e : events) {
        // Checked before each event, as the previous one may have ended the typing.
        if (!owner_) return;
        Handler handler = handler_;  // a copy: the handler may end the typing
        handler(e);
    }
}

}  // namespace engine
