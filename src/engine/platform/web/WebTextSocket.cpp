// The page's TextSocket: the browser's own WebSocket through emscripten's websocket library. The browser calls
// back between frames; the callbacks only queue what happened, and the frame loop takes it with Poll().
#include <emscripten.h>
#include <emscripten/websocket.h>

#include <memory>
#include <utility>

#include "engine/platform/TextSocket.hpp"

// clang-format off
// The page's frame loop sleeps while nothing moves: what the socket queued is taken by the next frame, now.
EM_JS(void, socket_wake_page, (), {
    if (Module.wakeLoop) Module.wakeLoop();
});
// clang-format on

namespace engine {
namespace {

class WebTextSocket final : public TextSocket {
public:
    ~WebTextSocket() override { Release(); }

    void Open(const std::string& url) override {
        Release();
        events_.clear();
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = url.c_str();
        attributes.protocols = nullptr;
        socket_ = emscripten_websocket_new(&attributes);
        if (socket_ <= 0) {
            socket_ = 0;
            events_.push_back({Event::Kind::Closed, "the browser refused the address"});
            return;
        }
        emscripten_websocket_set_onopen_callback(socket_, this, &WebTextSocket::Opened);
        emscripten_websocket_set_onmessage_callback(socket_, this, &WebTextSocket::Message);
        emscripten_websocket_set_onclose_callback(socket_, this, &WebTextSocket::Closed);
    }

    void Send(const std::string& text) override {
        if (socket_ && open_) emscripten_websocket_send_utf8_text(socket_, text.c_str());
    }

    void Close() override {
        if (socket_) emscripten_websocket_close(socket_, 1000, "");
        Release();
    }

    std::vector<Event> Poll() override { return std::exchange(events_, {}); }

private:
    void Release() {
        if (!socket_) return;
        emscripten_websocket_close(socket_, 1000, "");
        emscripten_websocket_delete(socket_);  // also drops the callbacks, so none reaches this object later
        socket_ = 0;
        open_ = false;
    }

    static EM_BOOL Opened(int, const EmscriptenWebSocketOpenEvent*, void* self) {
        auto* s = static_cast<WebTextSocket*>(self);
        s->open_ = true;
        s->events_.push_back({Event::Kind::Opened, {}});
        socket_wake_page();
        return EM_TRUE;
    }
    static EM_BOOL Message(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
        auto* s = static_cast<WebTextSocket*>(self);
        // Text frames only: the protocol has no binary ones. A text frame's bytes end with a NUL.
        if (e->isText && e->numBytes > 0)
            s->events_.push_back(
                {Event::Kind::Message, std::string(reinterpret_cast<const char*>(e->data), e->numBytes - 1)});
        socket_wake_page();
        return EM_TRUE;
    }
    static EM_BOOL Closed(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
        auto* s = static_cast<WebTextSocket*>(self);
        s->open_ = false;
        s->events_.push_back({Event::Kind::Closed, e->wasClean ? "closed" : "the connection was lost"});
        emscripten_websocket_delete(s->socket_);
        s->socket_ = 0;
        socket_wake_page();
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    bool open_ = false;
    std::vector<Event> events_;
};

// The page has one back end: it is there as soon as the module starts.
[[maybe_unused]] const bool registered = [] {
    SetTextSocketFactory([] { return std::make_unique<WebTextSocket>(); });
    return true;
}();

}  // namespace
}  // namespace engine
