#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A WebSocket of text frames, polled from the frame loop: no call blocks and no callback runs behind the
// caller's back. Events come out of Poll() in the order they happened; after Closed nothing more comes until the
// next Open().
class TextSocket {
public:
    struct Event {
        enum class Kind { Opened, Message, Closed };
        Kind kind = Kind::Closed;
        std::string text;  // Message: the frame; Closed: why, in a few words
    };

    virtual ~TextSocket() = default;
    // ws:// or wss://. A socket already open is closed first (without a Closed event for it).
    virtual void Open(const std::string& url) = 0;
    // Sent in order once opened; text given before that, or after a close, is dropped.
    virtual void Send(const std::string& text) = 0;
    virtual void Close() = 0;
    virtual std::vector<Event> Poll() = 0;
};

using TextSocketFactory = std::function<std::unique_ptr<TextSocket>()>;

// The back end this platform uses: the page registers the browser's, the desktop game its own.
void SetTextSocketFactory(TextSocketFactory factory);
// A new socket from the registered factory; nullptr when this build has none.
std::unique_ptr<TextSocket> MakeTextSocket();

}  // namespace engine
