// Beast is included here alone: it compiles slowly.
#include "net/WebSocketClient.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Event = WebSocketClient::Event;

// The longest message taken from the server; a longer one ends the connection.
constexpr size_t MaxMessageBytes = 65536;
// Covers connecting and the TLS handshake together, as the deadline is set once in Connect and
// lifted in Handshake. Looking up the name is not included.
constexpr auto ConnectTimeout = std::chrono::seconds(10);

// What a connection hands back; a connection dropped by Open or Close no longer reaches it.
struct Inbox {
    std::vector<Event> events;
    // Grows with each Drop. A session made at 3 can no longer add events once this is 4.
    uint64_t generation = 0;
};

// Hides from the client whether the stream is plain or TLS. Sessions need shared ownership because
// their handlers keep them alive after the client has let go.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    virtual ~Connection() = default;
    virtual void Start() = 0;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;
};

// One connection, step by step: resolve, connect, TLS if the stream has it, WebSocket handshake,
// then a read loop beside a write queue. Each step starts the next from its handler, and a failure
// on the way ends in Fail.
template <typename Stream>
class Session final : public Connection {
public:
    // `generation_` is read through the member `inbox_`, so `inbox_` must stay declared before it.
    template <typename... Args>
    Session(asio::io_context& io, std::shared_ptr<Inbox> inbox, WebSocketClient::Url url, Args&&... args)
        : resolver_(io),
          ws_(std::forward<Args>(args)...),
          inbox_(std::move(inbox)),
          generation_(inbox_->generation),
          url_(std::move(url)) {}

    void Start() override {
        resolver_.async_resolve(url_.host, url_.port,
                                [self = Self()](beast::error_code ec, tcp::resolver::results_type found) {
                                    if (ec) return self->Fail("the server's name was not found");
                                    self->Connect(found);
                                });
    }

    // Text sent before the Opened event is dropped, not kept for later. A write starts only if
    // none is under way.
    void Send(std::string text) override {
        if (!open_ || closing_ || reported_) return;
        queue_.push_back(std::move(text));
        if (queue_.size() == 1) Write();
    }

    // What was queued is written first: a `leave` sent just before the close still reaches the server.
    void Close() override {
        closing_ = true;
        // Nothing can be queued yet, so the attempt is simply broken off. The errors this causes
        // in pending steps reach nobody, since Drop has moved the generation on by the time they
        // run.
        if (!open_) {
            beast::error_code ec;
            resolver_.cancel();
            beast::get_lowest_layer(ws_).socket().close(ec);
            return;
        }
        if (queue_.empty()) CloseNow();
    }

private:
    // shared_from_this comes from the base and yields a Connection, hence the cast back.
    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    bool Current() const { return inbox_->generation == generation_; }
    void Push(Event e) {
        if (Current()) inbox_->events.push_back(std::move(e));
    }
    // A read and a write may both fail on one broken connection; only the first reason becomes the
    // Closed event.
    void Fail(const std::string& why) {
        if (reported_) return;
        reported_ = true;
        open_ = false;
        Push({Event::Kind::Closed, why});
    }

    void Connect(const tcp::resolver::results_type& found) {
        beast::get_lowest_layer(ws_).expires_after(ConnectTimeout);
        beast::get_lowest_layer(ws_).async_connect(found, [self = Self()](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return self->Fail("the server cannot be reached");
            self->Secure();
        });
    }

    void Secure() {
        // Decided at compile time, because a plain stream has no TLS layer for this branch to
        // compile against.
        if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
            auto& tls = ws_.next_layer();
            // Names the host in the TLS hello, so that a server with several certificates can pick
            // the right one.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), url_.host.c_str()))
                return Fail("the server's name cannot be sent for TLS");
            // A certificate from a known authority is not enough: it must also be issued for this
            // host.
            tls.set_verify_callback(ssl::host_name_verification(url_.host));
            tls.async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code ec) {
                if (ec) return self->Fail("the server's certificate was not accepted");
                self->Handshake();
            });
        } else {
            Handshake();
        }
    }

    void Handshake() {
        // The WebSocket's own timeouts take over; the connect deadline would otherwise end a
        // running game.
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws_.read_message_max(MaxMessageBytes);
        ws_.text(true);
        const std::string host = url_.host + ":" + url_.port;
        ws_.async_handshake(host, url_.target, [self = Self()](beast::error_code ec) {
            if (ec) return self->Fail("the server did not open a game connection");
            self->open_ = true;
            self->Push({Event::Kind::Opened, {}});
            self->Read();
        });
    }

    void Read() {
        ws_.async_read(buffer_, [self = Self()](beast::error_code ec, size_t) {
            if (ec) {
                // An orderly close by the server is told apart from a loss. After our own Close,
                // other errors are merely "closed".
                if (ec == websocket::error::closed) return self->Fail("closed by the server");
                if (ec == websocket::error::message_too_big) return self->Fail("the server sent too large a message");
                return self->Fail(self->closing_ ? "closed" : "the connection was lost");
            }
            // Binary messages are skipped without an event.
            if (self->ws_.got_text())
                self->Push({Event::Kind::Message, beast::buffers_to_string(self->buffer_.data())});
            // Without this the next message would be appended to the one just handed on.
            self->buffer_.consume(self->buffer_.size());
            self->Read();
        });
    }

    void Write() {
        ws_.async_write(asio::buffer(queue_.front()), [self = Self()](beast::error_code ec, size_t) {
            if (ec) return self->Fail("the connection was lost");
            // The text leaves the queue only now, because the write was using its bytes.
            self->queue_.pop_front();
            if (!self->queue_.empty())
                self->Write();
            else if (self->closing_)
                self->CloseNow();
        });
    }

    // Both Close and the end of the last write lead here, and the flag lets one close frame out.
    void CloseNow() {
        if (closeSent_) return;
        closeSent_ = true;
        ws_.async_close(websocket::close_code::normal, [self = Self()](beast::error_code) {});
    }

    tcp::resolver resolver_;
    websocket::stream<Stream> ws_;
    std::shared_ptr<Inbox> inbox_;
    uint64_t generation_;
    WebSocketClient::Url url_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool open_ = false;
    bool closing_ = false;
    bool reported_ = false;
    bool closeSent_ = false;
};

}  // namespace

// `io` is declared first and destroyed last, so the resolvers and sockets of sessions never
// outlive it while the connection is released.
struct WebSocketClient::Impl {
    asio::io_context io;
    ssl::context tls{ssl::context::tls_client};
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    std::shared_ptr<Connection> connection;

    // Servers are checked against the system's certificate authorities; Trust adds to these.
    Impl() {
        tls.set_default_verify_paths();
        tls.set_verify_mode(ssl::verify_peer);
        tls.set_options(ssl::context::no_sslv2 | ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                        ssl::context::no_tlsv1_1);
    }
    // The session may live on through its handlers to write out its queue, but its later events
    // are ignored. Events already in the inbox stay.
    void Drop() {
        if (connection) connection->Close();
        connection.reset();
        ++inbox->generation;
    }
    std::vector<Event> Take() {
        // A loop that ran out of work counts as stopped, and would run nothing at the next Poll
        // without a restart.
        if (io.stopped()) io.restart();
        return std::exchange(inbox->events, {});
    }
};

WebSocketClient::WebSocketClient() : impl_(std::make_unique<Impl>()) {}

WebSocketClient::~WebSocketClient() {
    impl_->Drop();
    // Let the dropped connection's handlers finish with the objects they hold, briefly.
    impl_->io.poll();
}

// The earlier connection is dropped even if the new URL is bad. Failures come as a Closed event
// from Poll, so the caller has one place to handle them.
void WebSocketClient::Open(const std::string& url) {
    impl_->Drop();
    const auto parsed = Parse(url);
    if (!parsed) {
        impl_->inbox->events.push_back({Event::Kind::Closed, "the server's address is not a ws:// or wss:// URL"});
        return;
    }
    if (parsed->tls)
        impl_->connection = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
            impl_->io, impl_->inbox, *parsed, impl_->io, impl_->tls);
    else
        impl_->connection = std::make_shared<Session<beast::tcp_stream>>(impl_->io, impl_->inbox, *parsed, impl_->io);
    impl_->connection->Start();
}

bool WebSocketClient::Trust(const std::string& pemFile, std::string& error) {
    beast::error_code ec;
    impl_->tls.load_verify_file(pemFile, ec);
    if (ec) error = pemFile + ": " + ec.message();
    return !ec;
}

void WebSocketClient::Send(std::string text) {
    if (impl_->connection) impl_->connection->Send(std::move(text));
}

void WebSocketClient::Close() {
    impl_->Drop();
}

// Network work moves on only while this or Wait is called; it runs what is due and does not block.
std::vector<Event> WebSocketClient::Poll() {
    impl_->io.poll();
    return impl_->Take();
}

std::vector<Event> WebSocketClient::Wait(int32_t ms) {
    if (impl_->inbox->events.empty()) {
        if (impl_->io.stopped()) impl_->io.restart();
        // Returns after one handler, which may bring no event, such as a finished name lookup: the
        // result can be empty before `ms` has passed.
        impl_->io.run_one_for(std::chrono::milliseconds(ms));
    }
    impl_->io.poll();
    return impl_->Take();
}

// Splits a URL into parts: after the scheme, "host:7777/play" gives host "host", port "7777" and
// target "/play". Without a port it is 443 for TLS, otherwise 80; without a path the target is
// "/".
std::optional<WebSocketClient::Url> WebSocketClient::Parse(const std::string& url) {
    Url u;
    std::string rest;
    if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else if (url.rfind("wss://", 0) == 0) {
        u.tls = true;
        rest = url.substr(6);
    } else {
        return std::nullopt;
    }
    // Blanks and control characters would otherwise end up in the request line or the Host header.
    if (url.size() > 2048 || std::any_of(url.begin(), url.end(), [](char c) { return c <= ' ' || c == 0x7f; }))
        return std::nullopt;
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    u.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    u.port = u.tls ? "443" : "80";
    // An IPv6 address has colons of its own, so the brackets mark its end: here the host becomes
    // "::1" and the rest ":7777".
    if (authority.front() == '[') {  // [::1]:7777
        const size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        u.host = authority.substr(1, close - 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            u.port = after.substr(1);
        }
    } else {
        const size_t colon = authority.rfind(':');
        // Without a colon, `npos` takes the whole authority as the host and the default port
        // stands.
        u.host = authority.substr(0, colon);
        if (colon != std::string::npos) u.port = authority.substr(colon + 1);
    }
    // Length and digits are tested before std::stoi, which would throw on text or on a number too
    // big for it. "70000" passes those tests and fails the range; "host:" fails for its empty
    // port.
    if (u.host.empty() || u.port.empty() || u.port.size() > 5 ||
        !std::all_of(u.port.begin(), u.port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(u.port) == 0 || std::stoi(u.port) > 65535)
        return std::nullopt;
    return u;
}

}  // namespace net
