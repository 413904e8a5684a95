/*
 * Couples a text socket to a room client and turns what they produce into events for the screens.
 * Entering a room only sets up the client and arms the timer; the network work happens in Pump,
 * which feeds socket events to the client, ticks it, then carries out the sends, opens and closes
 * it asks for. Once attached, each timer run pumps once and re-arms while Busy; otherwise the
 * owner must call Pump. Pump and Leave finish with Keep, which brings the stored seat in line with
 * the client.
 */
#include "core/services/OnlineLink.hpp"

#include <cmath>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/time/Timer.hpp"

namespace core {
namespace {

constexpr const char* SeatSecret = "online-seat";
using Kind = online::ClientEvent::Kind;

// The caller's folder, else "online" in the running engine's data folder.
std::filesystem::path SecretsFolder(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    // Looked up once, while the link is constructed; a later Attach does not change the folder.
    const engine::Engine* e = engine::Engine::TryGet();
    return e ? e->Options().dataDir / "online" : std::filesystem::path();
}

online::ClientEvent Sentence(Kind kind, std::string text) {
    return {kind, online::ClosingView{}, std::move(text)};
}

}  // namespace

// Members initialise in declaration order, so options_ must stay declared ahead of client_ and
// secrets_, which read it after the parameter has been moved from.
OnlineLink::OnlineLink(Options options, std::unique_ptr<engine::TextSocket> socket)
    : options_(std::move(options)),
      socket_(socket ? std::move(socket) : engine::MakeTextSocket()),
      client_(options_.client),
      secrets_(SecretsFolder(options_.secretsFolder)),
      self_(std::make_shared<OnlineLink*>(this)) {}

// engine_ is a plain pointer, so an attached engine must outlive the link.
OnlineLink::~OnlineLink() {
    if (engine_ && timer_) engine_->Timer().Cancel(timer_);
    if (socket_) socket_->Close();
}

std::optional<std::string> OnlineLink::SocketUrl(const std::string& url) {
    std::string out = url;
    if (out.rfind("http://", 0) == 0)
        out = "ws://" + out.substr(7);
    else if (out.rfind("https://", 0) == 0)
        out = "wss://" + out.substr(8);
    const bool tls = out.rfind("wss://", 0) == 0;
    if (!tls && out.rfind("ws://", 0) != 0) return std::nullopt;
    const size_t hostStart = tls ? 6 : 5;
    if (out.size() <= hostStart || out.size() > 2048) return std::nullopt;
    for (char c : out)
        if (c <= ' ' || c == 0x7f || c == '?' || c == '#') return std::nullopt;  // nothing rides in a query
    const size_t slash = out.find('/', hostStart);
    if (slash == std::string::npos || out.substr(slash) == "/") out = out.substr(0, slash) + "/play";
    return out;
}

// An unusable address clears the server, and the next Enter then reports that none is set.
void OnlineLink::SetServer(const std::string& url) {
    const auto u = SocketUrl(url);
    server_ = u.value_or("");
    current_ = server_;
}

bool OnlineLink::Busy() const {
    const auto link = client_.LinkState();
    return link != online::RoomClient::Link::Idle && link != online::RoomClient::Link::Failed;
}

// Resetting current_ keeps an earlier room's redirect from carrying over. The errors do not cancel
// the client's request: the next Pump answers its open request with OnClosed.
void OnlineLink::Enter() {
    current_ = server_;
    if (!socket_)
        events_.push_back(Sentence(Kind::Error, "This build of the game cannot play online."));
    else if (server_.empty())
        events_.push_back(Sentence(Kind::Error, "No server is set for online play."));
    Schedule();
}

void OnlineLink::Create(online::CreateRoom setup) {
    client_.Create(std::move(setup));
    Enter();
}

void OnlineLink::Join(online::JoinRoom join) {
    client_.Join(std::move(join));
    Enter();
}

void OnlineLink::Watch(std::string code) {
    client_.Watch(std::move(code));
    Enter();
}

bool OnlineLink::Resume() {
    const auto kept = secrets_.Load(SeatSecret);
    if (!kept) return false;
    // server \n code \n token
    const size_t a = kept->find('\n');
    const size_t b = a == std::string::npos ? a : kept->find('\n', a + 1);
    if (b == std::string::npos) {
        secrets_.Remove(SeatSecret);
        return false;
    }
    const auto server = SocketUrl(kept->substr(0, a));
    if (!server) {
        secrets_.Remove(SeatSecret);
        return false;
    }
    server_ = *server;
    // Records what is stored. Were kept_ left empty, Keep would see no change once the client has
    // no seat, and the stale secret would stay.
    kept_ = *kept;
    client_.Rejoin(kept->substr(a + 1, b - a - 1), kept->substr(b + 1));
    Enter();
    return true;
}

void OnlineLink::Send(const online::ClientMessage& intent) {
    client_.Send(intent);
}

void OnlineLink::Leave() {
    client_.Leave();
    Keep();
}

void OnlineLink::Pump(int64_t nowMs) {
    if (!socket_) {
        while (client_.TakeOpenRequest()) client_.OnClosed("no network", nowMs);
    } else {
        for (auto& e : socket_->Poll()) {
            switch (e.kind) {
                case engine::TextSocket::Event::Kind::Opened:
                    client_.OnOpened(nowMs);
                    break;
                case engine::TextSocket::Event::Kind::Message:
                    client_.OnFrame(e.text, nowMs);
                    break;
                case engine::TextSocket::Event::Kind::Closed:
                    client_.OnClosed(e.text, nowMs);
                    break;
            }
        }
        // Ticked after the poll, so the client's clock decisions take in this round's arrivals.
        client_.Tick(nowMs);
        auto frames = client_.TakeOutgoing();
        const bool close = client_.TakeCloseRequest();
        const auto redirect = client_.TakeRedirect();
        const bool open = client_.TakeOpenRequest();
        // What was queued before a close or a move goes out on the socket it was meant for.
        for (const std::string& f : frames) socket_->Send(f);
        // Applied before the open below, so that goes to the new address; server_ is untouched,
        // and the stored seat still names the original server.
        if (redirect) current_ = *redirect;
        if (open && !current_.empty())
            socket_->Open(current_);  // drops the old socket, if any, without a drop for the client
        else if (open)
            client_.OnClosed("no server", nowMs);
        else if (close)
            socket_->Close();
    }
    Keep();
    for (auto& e : client_.TakeEvents()) events_.push_back(std::move(e));
}

void OnlineLink::Keep() {
    std::string want;
    if (!client_.Token().empty() && !client_.Code().empty() && !client_.Over())
        want = server_ + "\n" + client_.Code() + "\n" + client_.Token();
    if (want == kept_) return;
    // Set before the write, so a failed save is not retried on every pump.
    kept_ = want;
    if (want.empty()) {
        secrets_.Remove(SeatSecret);
        return;
    }
    std::string error;
    // Not kept is no failure of play: only a reload could not take the seat back.
    (void)secrets_.Save(SeatSecret, want, error);
}

void OnlineLink::Attach(engine::Engine& engine, uint32_t everyMs) {
    engine_ = &engine;
    everyMs_ = everyMs;
    Schedule();
}

void OnlineLink::Schedule() {
    // At most one timer waits at a time. Re-arming from the callback relies on a running timer no
    // longer counting as pending.
    if (!engine_ || engine_->Timer().IsPending(timer_)) return;
    // A weak reference, so a callback that outlives the link finds nothing and returns.
    std::weak_ptr<OnlineLink*> weak = self_;
    timer_ = engine_->Timer().Schedule(everyMs_, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        OnlineLink& link = **self;
        link.Pump(static_cast<int64_t>(std::llround(link.engine_->UnscaledTime() * 1000.0)));
        if (link.Busy()) link.Schedule();
    });
}

std::vector<online::ClientEvent> OnlineLink::TakeEvents() {
    return std::exchange(events_, {});
}

}  // namespace core
