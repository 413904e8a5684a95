/*
 * Carries a connection from its first HTTP request to its end. HttpSession reads a request,
 * answers it and reads the next, until one asks for /play; then the stream and its AddressHold
 * move into a WsSession, which passes texts to the WebHandler and queues what goes out. Each
 * pending operation captures a shared pointer to its session, so a session lives just as long as
 * something is under way for it. Shared ties the sessions to the server and has no lock:
 * everything must run on the loop's thread.
 */
#pragma once
// The sessions of WebServer: one HTTP request after another on a connection, and the WebSocket it may become,
// over plain TCP or TLS. Included by WebServer.cpp alone (Beast compiles slowly).

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

#include "net/WebFiles.hpp"
#include "net/WebServer.hpp"

namespace net::sessions {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// A WebSocket client as the server sees it, whether over TLS or not.
class Socket {
public:
    virtual ~Socket() = default;
    virtual void Send(std::string text) = 0;
    virtual void Close(uint16_t code, std::string reason) = 0;
};

// What sessions share with the server; held by shared pointer so that a session ending after the server
// (handlers dropped when the loop goes) touches nothing freed.
struct Shared {
    WebOptions options;
    WebHandler* handler = nullptr;
    // Cleared by the server's destructor; sessions check it before they call `handler`, which may
    // be gone by then.
    bool alive = true;
    // Once false, /play is answered with 503, while other requests on connections already open are
    // still served.
    bool accepting = true;
    // Ids start at 1; a session keeps 0 until its handshake is done.
    ConnId next = 1;
    // Weak, so the map keeps no session alive; WsSession::End takes the entry out.
    std::unordered_map<ConnId, std::weak_ptr<Socket>> sockets;
    std::map<std::string, size_t> perAddress;
    size_t open = 0;
};

// Counts one connection against its address for as long as it lives. It must be handed on by
// unique_ptr, not copied: a copy would be subtracted without having been added.
struct AddressHold {
    std::shared_ptr<Shared> shared;
    std::string address;
    AddressHold(std::shared_ptr<Shared> s, std::string a) : shared(std::move(s)), address(std::move(a)) {
        ++shared->perAddress[address];
        ++shared->open;
    }
    ~AddressHold() {
        --shared->open;
        // Two connections from one address count 2, then 1; at 0 the entry goes, so the map holds
        // only addresses that are connected.
        if (--shared->perAddress[address] == 0) shared->perAddress.erase(address);
    }
};

// One WebSocket: a read is armed again after each text, and writes go out one at a time from
// `out_`. End is the single way out, however the session finishes.
template <class Stream>
class WsSession final : public Socket, public std::enable_shared_from_this<WsSession<Stream>> {
public:
    WsSession(Stream&& stream, std::shared_ptr<Shared> shared, std::unique_ptr<AddressHold> hold)
        : ws_(std::move(stream)), shared_(std::move(shared)), hold_(std::move(hold)) {}

    void Start(http::request<http::string_body> req) {
        // The WebSocket stream keeps its own timeouts from here on; the deadline left by the HTTP
        // read would otherwise cut the connection.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout t{};
        t.handshake_timeout = std::chrono::seconds(shared_->options.handshakeSeconds);
        t.idle_timeout = std::chrono::seconds(shared_->options.idleSeconds);
        t.keep_alive_pings = true;
        ws_.set_option(t);
        // A longer message fails the read with message_too_big, which OnRead reports as
        // "too-large".
        ws_.read_message_max(4096);
        ws_.text(true);
        ws_.async_accept(req, [self = this->shared_from_this()](beast::error_code ec) { self->Accepted(ec); });
    }

    // Starts a write only when this text is alone in the queue; otherwise the write under way goes
    // on to it when done. `queued_` also counts the text being written.
    void Send(std::string text) override {
        if (closing_) return;
        queued_ += text.size();
        if (queued_ > shared_->options.maxQueuedBytes) {
            // A slow reader: rather than hold its backlog, let it go and rejoin.
            beast::get_lowest_layer(ws_).close();
            return;
        }
        out_.push_back(std::move(text));
        if (out_.size() == 1) WriteNext();
    }

    // Only the first call counts, and later Sends are dropped. With texts still queued, WriteNext
    // closes after the last one.
    void Close(uint16_t code, std::string reason) override {
        if (closing_) return;
        closeCode_ = code;
        closeReason_ = std::move(reason);
        closing_ = true;
        if (out_.empty()) DoClose();
    }

private:
    // A failed handshake leaves `opened_` false, so the handler hears neither OnOpen nor OnClose.
    // The session is in the map before OnOpen, so the handler may already send to it from there.
    void Accepted(beast::error_code ec) {
        if (ec || !shared_->alive) return;
        id_ = shared_->next++;
        shared_->sockets[id_] = this->weak_from_this();
        opened_ = true;
        shared_->handler->OnOpen(id_, hold_->address);
        Read();
    }

    void Read() {
        in_.clear();
        ws_.async_read(in_, [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (!shared_->alive) return;
        // Tested before other errors, so the handler learns the reason ahead of OnClose.
        if (ec == websocket::error::message_too_big) {
            shared_->handler->OnRefusedFrame(id_, "too-large");
            return End();
        }
        if (ec) return End();
        if (!ws_.got_text()) {
            shared_->handler->OnRefusedFrame(id_, "binary-frame");
            Close(static_cast<uint16_t>(websocket::close_code::bad_payload), "text frames only");
            return;  // no more reads: the close ends the session
        }
        const auto data = in_.cdata();
        // The view points into `in_`, which the next Read clears: a handler that needs the text
        // later must copy it.
        shared_->handler->OnText(id_, std::string_view(static_cast<const char*>(data.data()), data.size()));
        // The handler may have closed this connection from within OnText.
        if (!closing_) Read();
    }

    // The buffer refers to the front string, which must stay put until the write completes; adding
    // to the back of a deque does not move it.
    void WriteNext() {
        ws_.async_write(asio::buffer(out_.front()), [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->End();
            // Texts of 100 and 50 bytes count 150 until the first is written, then 50.
            self->queued_ -= self->out_.front().size();
            self->out_.pop_front();
            if (!self->out_.empty())
                self->WriteNext();
            else if (self->closing_)
                self->DoClose();
        });
    }

    void DoClose() {
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
                        [self = this->shared_from_this()](beast::error_code) { self->End(); });
    }

    // Reached from a failed read or write, a finished close and the destructor, often more than
    // once; `opened_` lets OnClose through a single time. The map entry goes first, so a Send from
    // inside OnClose finds nothing.
    void End() {
        if (!opened_) return;
        opened_ = false;
        shared_->sockets.erase(id_);
        if (shared_->alive) shared_->handler->OnClose(id_);
    }

public:
    // Covers sessions whose handlers were dropped unrun. End must not use shared_from_this, which
    // no longer works here.
    ~WsSession() { End(); }

private:
    websocket::stream<Stream> ws_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<AddressHold> hold_;
    beast::flat_buffer in_;
    std::deque<std::string> out_;
    size_t queued_ = 0;
    ConnId id_ = 0;
    bool opened_ = false;
    bool closing_ = false;
    uint16_t closeCode_ = 1000;
    std::string closeReason_;
};

template <class Stream>
class HttpSession final : public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    HttpSession(Stream&& stream, std::shared_ptr<Shared> shared, std::unique_ptr<AddressHold> hold)
        : stream_(std::move(stream)), shared_(std::move(shared)), hold_(std::move(hold)) {}

    // A parser serves one message, so each request gets a new one, while `buffer_` stays because
    // it may already hold the start of the next request. The deadline also limits how long a
    // kept-alive connection may sit idle.
    void Read() {
        parser_.emplace();
        parser_->body_limit(4096);
        parser_->header_limit(8192);
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(shared_->options.handshakeSeconds));
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnRequest(ec); });
    }

private:
    // Routes a request: upgrades first, then the method, the two fixed targets and last the files.
    void OnRequest(beast::error_code ec) {
        if (ec || !shared_->alive) return;
        auto req = parser_->release();
        if (websocket::is_upgrade(req)) {
            if (req.target() != "/play") return Reply(req, http::status::not_found, "text/plain", "No such socket.\n");
            const auto origin = req[http::field::origin];
            const auto& allowed = shared_->options.origins;
            // Only a request that names an origin is held against the list; programs other than
            // browsers usually send none.
            if (!allowed.empty() && !origin.empty() &&
                std::find(allowed.begin(), allowed.end(), std::string(origin)) == allowed.end())
                return Reply(req, http::status::forbidden, "text/plain", "This page's origin may not play here.\n");
            if (!shared_->accepting) return Reply(req, http::status::service_unavailable, "text/plain", "Closing.\n");
            // The stream is moved away, so this session must not read or write after it; it ends
            // when the handler returns.
            std::make_shared<WsSession<Stream>>(std::move(stream_), shared_, std::move(hold_))->Start(std::move(req));
            return;
        }
        if (req.method() != http::verb::get && req.method() != http::verb::head)
            return Reply(req, http::status::method_not_allowed, "text/plain", "GET only.\n");
        const std::string_view target(req.target().data(), req.target().size());
        // Compared with any query still on: "/health?x=1" goes on to the file lookup.
        if (target == "/health") return Reply(req, http::status::ok, "application/json", shared_->handler->Health());
        if (target == "/metrics")
            return Reply(req, http::status::ok, "text/plain; version=0.0.4", shared_->handler->Metrics());
        if (const auto file = WebFiles::Find(shared_->options.webDir, target)) return SendFile(req, *file);
        Reply(req, http::status::not_found, "text/plain", "Not found.\n");
    }

    template <class Body>
    void Write(std::shared_ptr<http::response<Body>> res) {
        // The handler holds `res`, since the write only refers to it and would otherwise outlast
        // it.
        http::async_write(stream_, *res, [self = this->shared_from_this(), res](beast::error_code ec, size_t) {
            if (ec || !res->keep_alive()) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->Read();
        });
    }

    void Reply(const http::request<http::string_body>& req, http::status status, std::string_view type,
               std::string body) {
        auto res = std::make_shared<http::response<http::string_body>>(status, req.version());
        res->set(http::field::content_type, std::string(type));
        res->set(http::field::cache_control, "no-store");
        res->keep_alive(req.keep_alive());
        res->body() = req.method() == http::verb::head ? std::string() : std::move(body);
        // Takes Content-Length from the body, so it must follow the line that sets it.
        res->prepare_payload();
        Write(res);
    }

    void SendFile(const http::request<http::string_body>& req, const std::filesystem::path& file) {
        http::file_body::value_type body;
        beast::error_code ec;
        body.open(file.c_str(), beast::file_mode::scan, ec);
        // The file can vanish or be unreadable between the lookup and this open.
        if (ec) return Reply(req, http::status::not_found, "text/plain", "Not found.\n");
        auto res = std::make_shared<http::response<http::file_body>>(std::piecewise_construct,
                                                                     std::make_tuple(std::move(body)),
                                                                     std::make_tuple(http::status::ok, req.version()));
        res->set(http::field::content_type, std::string(WebFiles::ContentType(file)));
        res->keep_alive(req.keep_alive());
        res->prepare_payload();
        Write(res);
    }

    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<AddressHold> hold_;
};

}  // namespace net::sessions
