// The one translation unit with Beast and Asio (with WebSessions.hpp): they compile slowly, so nothing else
// includes them.
#include "net/WebServer.hpp"

#include "net/WebSessions.hpp"

namespace net {

using namespace sessions;
namespace ssl = asio::ssl;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// The loop and all that hangs on it. `ioc` is declared first and so destroyed last, since the
// acceptor, signals and timer refer to it. Nothing here is locked: one thread runs the loop and
// touches `shared`.
struct WebServer::Impl {
    asio::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    asio::signal_set signals{ioc, SIGTERM, SIGINT};
    asio::steady_timer timer{ioc};
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::function<void()> every;
    int32_t periodMs = 20;
    std::optional<ssl::context> tls;

    // Starts the first session on a new socket. `hold` moves along with the connection, so the
    // address stays counted until the last owner is gone.
    void Serve(tcp::socket socket, std::unique_ptr<AddressHold> hold) {
        if (!tls) {
            std::make_shared<HttpSession<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), shared,
                                                             std::move(hold))
                ->Read();
            return;
        }
        auto stream = std::make_shared<TlsStream>(std::move(socket), *tls);
        // A client that stalls in the TLS handshake is dropped after this time; HttpSession::Read
        // sets a fresh deadline for each request.
        beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(shared->options.handshakeSeconds));
        // The shared pointer lets the handler, whose captures are const, still move the hold out.
        // If the handshake fails, dropping the handler releases the count.
        auto held = std::make_shared<std::unique_ptr<AddressHold>>(std::move(hold));
        stream->async_handshake(ssl::stream_base::server, [this, stream, held](beast::error_code ec) {
            if (ec || !shared->alive) return;
            std::make_shared<HttpSession<TlsStream>>(std::move(*stream), shared, std::move(*held))->Read();
        });
    }

    // Keeps one accept pending by calling itself from the handler. Closing the acceptor completes
    // that accept too, and the is_open test then ends the chain.
    void Accept() {
        acceptor.async_accept(ioc, [this](beast::error_code ec, tcp::socket socket) {
            if (!acceptor.is_open()) return;
            if (!ec && shared->accepting) {
                beast::error_code aec;
                const auto peer = socket.remote_endpoint(aec);
                // Peers whose address cannot be read share the one count under "?".
                std::string address = aec ? "?" : peer.address().to_string();
                const auto it = shared->perAddress.find(address);
                // With a limit of 256, an address holding 255 connections gets one more, and the
                // next is refused. HTTP connections count as much as WebSockets.
                if (it == shared->perAddress.end() || it->second < shared->options.maxPerAddress) {
                    socket.set_option(tcp::no_delay(true), aec);  // outcomes are small and must not wait
                    Serve(std::move(socket), std::make_unique<AddressHold>(shared, std::move(address)));
                }  // else the socket closes here: that address holds its share
            }
            Accept();
        });
    }

    // The next wait starts after `every` returns, so calls never overlap: a period of 20 ms and 5
    // ms of work give a call about every 25 ms.
    void Tick() {
        timer.expires_after(std::chrono::milliseconds(periodMs));
        timer.async_wait([this](beast::error_code ec) {
            if (ec) return;
            every();
            Tick();
        });
    }
};

// Only a pointer to `handler` is kept, so it must outlive the server.
WebServer::WebServer(WebOptions options, WebHandler& handler) : impl_(std::make_unique<Impl>()) {
    impl_->shared->options = std::move(options);
    impl_->shared->handler = &handler;
}

WebServer::~WebServer() {
    // Must come before `impl_` goes: destroying the loop drops pending handlers and their
    // sessions, whose destructors would otherwise call OnClose on the handler.
    impl_->shared->alive = false;
}

bool WebServer::Listen(std::string& error) {
    beast::error_code ec;
    const WebOptions& o = impl_->shared->options;
    if (!o.tlsCert.empty() || !o.tlsKey.empty()) {
        if (o.tlsCert.empty() || o.tlsKey.empty()) {
            error = "TLS needs both --tls-cert and --tls-key";
            return false;
        }
        auto& ctx = impl_->tls.emplace(ssl::context::tls_server);
        ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                        ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        ctx.use_certificate_chain_file(o.tlsCert.string(), ec);
        if (ec) {
            error = "--tls-cert: cannot use " + o.tlsCert.string() + ": " + ec.message();
            return false;
        }
        // Loaded after the certificate, so that OpenSSL reports a key that does not belong to it
        // here.
        ctx.use_private_key_file(o.tlsKey.string(), ssl::context::pem, ec);
        if (ec) {
            error = "--tls-key: cannot use " + o.tlsKey.string() + ": " + ec.message();
            return false;
        }
    }
    const auto address = asio::ip::make_address(impl_->shared->options.host, ec);
    if (ec) {
        error = "'" + impl_->shared->options.host + "' is not an IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, impl_->shared->options.port);
    auto& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    // Lets a restarted server bind again while old connections on the port still linger.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + impl_->shared->options.host + ":" + std::to_string(impl_->shared->options.port) +
                ": " + ec.message();
        return false;
    }
    impl_->Accept();
    return true;
}

// With port 0 in the options this gives the one the system chose; it is 0 when the acceptor is not
// open.
uint16_t WebServer::Port() const {
    beast::error_code ec;
    const auto ep = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void WebServer::Send(ConnId id, std::string text) {
    const auto it = impl_->shared->sockets.find(id);
    if (it == impl_->shared->sockets.end()) return;
    if (auto s = it->second.lock()) s->Send(std::move(text));
}

void WebServer::Close(ConnId id, uint16_t code, std::string reason) {
    const auto it = impl_->shared->sockets.find(id);
    if (it == impl_->shared->sockets.end()) return;
    if (auto s = it->second.lock()) s->Close(code, std::move(reason));
}

void WebServer::StopAccepting() {
    impl_->shared->accepting = false;
    beast::error_code ec;
    impl_->acceptor.close(ec);
}

void WebServer::CloseAll(std::string reason) {
    // Strong pointers are gathered first, because a session that ends erases itself from the map
    // being walked.
    std::vector<std::shared_ptr<Socket>> all;
    for (auto& [id, weak] : impl_->shared->sockets)
        if (auto s = weak.lock()) all.push_back(std::move(s));
    for (auto& s : all) s->Close(static_cast<uint16_t>(websocket::close_code::going_away), reason);
}

size_t WebServer::Connections() const {
    return impl_->shared->sockets.size();
}

void WebServer::Run(int32_t periodMs, std::function<void()> every, std::function<void(int)> onSignal) {
    impl_->every = std::move(every);
    impl_->periodMs = periodMs;
    impl_->Tick();
    // The handler refers to this local by reference to arm itself again, which holds because it is
    // only called inside `run` below.
    std::function<void(beast::error_code, int)> wait;
    wait = [this, onSignal, &wait](beast::error_code ec, int signal) {
        if (ec) return;
        onSignal(signal);
        impl_->signals.async_wait(wait);
    };
    impl_->signals.async_wait(wait);
    impl_->ioc.run();
}

void WebServer::Stop() {
    // Handlers still waiting are not run, so frames queued but not yet written are lost.
    impl_->ioc.stop();
}

void WebServer::Post(std::function<void()> fn) { asio::post(impl_->ioc, std::move(fn)); }

}  // namespace net
