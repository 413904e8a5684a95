#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the platform typed while a field owns the text input.
struct TextEvent {
    enum class Kind {
        Insert,   // `text` typed at the cursor (a desktop's text event, a script's `type`)
        Replace,  // the whole text and the cursor, in characters (a page's own input element holds the text)
        Finish,   // the platform's typing ended (the page's keyboard closed, Enter on its input)
    };
    Kind kind = Kind::Insert;
    std::string text;  // UTF-8
    size_t cursor = 0;
};

// Typed text, queued like key presses and delivered in the same step of the frame, to one owner at a time.
// The platform is told when typing starts and stops, so that it can open a keyboard or an input method; a new
// owner takes over from the old one, which hears it has lost the input.
class TextInput {
public:
    using Handler = std::function<void(const TextEvent&)>;
    // on: typing starts with `text` and the cursor (in characters); off: it stopped.
    using Platform = std::function<void(bool on, const std::string& text, size_t cursor)>;

    void SetPlatform(Platform platform) { platform_ = std::move(platform); }

    // A handle for End and Update; never 0.
    uint64_t Begin(Handler handler, std::function<void()> lost, const std::string& text, size_t cursor);
    // Ends typing when `handle` still owns it; no word to the owner.
    void End(uint64_t handle);
    // The owner's text changed by itself (a key edited it): the platform learns the text it should show.
    void Update(uint64_t handle, const std::string& text, size_t cursor);
    bool Active() const { return owner_ != 0; }

    void Insert(std::string text) { queue_.push_back({TextEvent::Kind::Insert, std::move(text), 0}); }
    void Replace(std::string text, size_t cursor) {
        queue_.push_back({TextEvent::Kind::Replace, std::move(text), cursor});
    }
    void Finish() { queue_.push_back({TextEvent::Kind::Finish, {}, 0}); }
    // Without an owner the typing is dropped.
    void Dispatch();
    bool HasPending() const { return !queue_.empty(); }

private:
    Platform platform_;
    Handler handler_;
    std::function<void()> lost_;
    uint64_t owner_ = 0;
    uint64_t next_ = 1;
    std::vector<TextEvent> queue_;
};

}  // namespace engine
