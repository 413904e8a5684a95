// The load program's clients: Beast WebSocket clients on one thread. The only other file with Beast is the
// server's own edge.
#include "load/LoadWorker.hpp"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

namespace load {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Room;

// State shared by the rooms and clients of one process. Every handler runs inside the single
// ioc.run() of RunWorker, so the counters need no locks.
struct Worker {
    WorkerConfig config;
    // Declared before the rooms and the timer, so it is destroyed after them.
    asio::io_context ioc{1};
    tcp::endpoint endpoint;
    LoadStats stats;
    std::vector<std::unique_ptr<Room>> rooms;
    // open counts connections that are up now, pendingConnects the attempts under way, nextConnect
    // the next client over all rooms, settled the attempts finished either way, and started the
    // rooms that have begun their first match.
    size_t open = 0, pendingConnects = 0, nextConnect = 0, settled = 0, started = 0;
    Clock::time_point t0, playStart;
    Clock::duration warmUp{};
    bool playing = false, stopping = false;
    asio::steady_timer stopTimer{ioc};

    void ConnectMore();
    void Settled();
    void StartPlay();
};

// One client at its seat in a room. Each pending operation holds a shared pointer to it, while the
// worker and room are plain references and must outlive the running handlers.
class Conn : public std::enable_shared_from_this<Conn> {
public:
    Conn(Worker& w, Room& room, int index) : w_(w), room_(room), index_(index), ws_(w.ioc) {}

    // Goes from TCP connect to WebSocket handshake to the read loop. Whichever way an attempt
    // ends, it calls Settled once, which the count in the worker relies on.
    void Connect() {
        beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(20));
        beast::get_lowest_layer(ws_).async_connect(w_.endpoint, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->Failed();
            // The 20 s limit covers the TCP connect alone; from here the WebSocket stream's own
            // timeouts apply, and the two must not run together.
            beast::get_lowest_layer(self->ws_).expires_never();
            // Without this, small messages could be held back to be joined with later ones, and
            // the wait would show up as latency.
            beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ec);
            self->ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
            self->ws_.async_handshake(self->w_.config.host, "/play", [self](beast::error_code ec2) {
                if (ec2) return self->Failed();
                // Must be set before Settled: the last client to settle starts play at once, and
                // Send drops messages while this is false.
                self->up_ = true;
                ++self->w_.open;
                ++self->w_.stats.connected;
                self->w_.stats.peakConnections = std::max<uint64_t>(self->w_.stats.peakConnections, self->w_.open);
                self->Read();
                self->w_.Settled();
            });
        });
    }

    void Send(json m) {
        if (!up_) return;
        m["v"] = 1;
        out_.push_back(m.dump());
        // The stream allows one write at a time. A size of 1 means no write was under way;
        // otherwise the running chain of writes reaches this message.
        if (out_.size() == 1) WriteNext();
    }
    void Intent(json m) {
        // The clock starts before the message is queued, so time spent waiting behind other writes
        // is part of the latency.
        pending_ = Clock::now();
        ++w_.stats.intents;
        Send(std::move(m));
    }

    std::string color;

private:
    void Failed() {
        ++w_.stats.failedConnects;
        w_.Settled();
    }
    void Read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                // Only a connection that was up is taken off the count, and the read loop ends
                // here.
                if (self->up_) --self->w_.open;
                self->up_ = false;
                return;
            }
            const auto data = self->in_.cdata();
            self->OnMessage(std::string_view(static_cast<const char*>(data.data()), data.size()));
            // OnMessage gets a view into this buffer, so the bytes may be released only after it
            // returns.
            self->in_.consume(self->in_.size());
            self->Read();
        });
    }
    void WriteNext() {
        // The buffer only refers to the string, so the message stays at the front until it is
        // written. Pushing to the back of a deque does not move it.
        ws_.async_write(asio::buffer(out_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return;
            self->out_.pop_front();
            if (!self->out_.empty()) self->WriteNext();
        });
    }
    void OnMessage(std::string_view text);

    Worker& w_;
    Room& room_;
    int index_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer in_;
    std::deque<std::string> out_;
    std::optional<Clock::time_point> pending_;
    bool up_ = false;
};

struct Room {
    Worker& w;
    std::vector<std::shared_ptr<Conn>> conns;
    std::string code;
    int joined = 0;
    Clock::time_point lastIntent{};
    asio::steady_timer paceTimer;
    Clock::duration offset{};
    bool counted = false;

    explicit Room(Worker& worker) : w(worker), paceTimer(worker.ioc) {}

    static json MakeTwo() {
        return {{"type", "create"}, {"seats", json::array({json{{"color", "yellow"}}, json{{"color", "red"}}})}};
    }

    // Runs when play starts and again after each match. Client 0 creates the room, and the replies
    // carry on through Joined.
    void Begin() {
        joined = 0;
        if (w.config.makeRoomsOnly) {
            for (auto& c : conns) c->Send(MakeTwo());
            return;
        }
        json seats = json::array();
        for (const char* c : {"yellow", "blue", "red", "green"}) seats.push_back({{"color", c}});
        conns[0]->Send({{"type", "create"}, {"seats", seats}, {"turnSeconds", 60}, {"computerDelayMs", 0}});
    }
    // Client 0's reply brings the code the other three join with, and the fourth reply starts the
    // match. When only making rooms, each reply sends the next create, so a client has one request
    // out at a time.
    void Joined(int index, const std::string& roomCode) {
        if (w.config.makeRoomsOnly) {
            ++w.stats.roomsMade;
            if (w.playing) conns[static_cast<size_t>(index)]->Send(MakeTwo());
            return;
        }
        if (index == 0) {
            code = roomCode;
            ++w.stats.roomsMade;
            for (size_t i = 1; i < conns.size(); ++i) conns[i]->Send({{"type", "join"}, {"code", code}});
        }
        if (++joined == 4) {
            conns[0]->Send({{"type", "start"}});
            // Later matches of the same room must not count again: makeSeconds is the time until
            // the last room first starts.
            if (!counted) {
                counted = true;
                if (++w.started == w.rooms.size())
                    w.stats.makeSeconds = std::chrono::duration<double>(Clock::now() - w.playStart).count();
            }
        }
    }
    void Turn(Conn& c, bool roll, int32_t piece) {
        json m = roll ? json{{"type", "roll"}} : json{{"type", "move"}, {"piece", piece}};
        if (!w.config.personPace) return c.Intent(std::move(m));
        // Rooms spread their first intent over the 2 s, as rooms begun at different times would.
        if (lastIntent == Clock::time_point{}) lastIntent = w.playStart + offset - std::chrono::seconds(2);
        // With 10 rooms, room 3 has an offset of 600 ms, so lastIntent begins at 1400 ms before
        // play and the first intent is due 600 ms into it. A turn that comes later than that is
        // answered at once.
        const auto due = lastIntent + std::chrono::seconds(2);
        const auto now = Clock::now();
        if (due <= now) {
            lastIntent = now;
            return c.Intent(std::move(m));
        }
        // Setting a new time cancels a wait still pending, whose handler then returns on its
        // error, so a room has at most one delayed intent.
        paceTimer.expires_at(due);
        paceTimer.async_wait([this, &c, m = std::move(m)](beast::error_code ec) mutable {
            if (ec) return;
            lastIntent = Clock::now();
            c.Intent(std::move(m));
        });
    }
};

// Parsing does not throw: broken text gives a value that is no object and is ignored, as is
// whatever arrives before or after play.
void Conn::OnMessage(std::string_view text) {
    const json m = json::parse(text, nullptr, false);
    if (!m.is_object() || !w_.playing) return;
    const std::string type = m.value("type", "");
    const json* turn = nullptr;
    if (type == "outcome") {
        ++w_.stats.outcomes;
        // Only the client's own colour closes its timing, and the reset below keeps a second
        // outcome from being measured against the same intent.
        if (pending_ && m.value("color", "") == color) {
            const auto at = Clock::now();
            // The first seconds, while every room is made at once, are not what a running server sees.
            if (at >= w_.playStart + w_.warmUp)
                w_.stats.Add(std::chrono::duration<double, std::micro>(at - *pending_).count());
            pending_.reset();
        }
        // The next turn comes either inside an outcome or as a message of its own; both are
        // handled alike below.
        if (const auto t = m.find("turn"); t != m.end()) turn = &*t;
    } else if (type == "turn") {
        turn = &m;
    }
    if (turn) {
        // Only the client whose colour is to act answers, so a turn yields one intent a room.
        if (turn->value("color", "") != color) return;
        const bool roll = turn->value("awaiting", "") == "roll";
        const auto& moves = (*turn)["moves"];
        room_.Turn(*this, roll, roll || moves.empty() ? -1 : moves.back().get<int32_t>());
    } else if (type == "joined") {
        if (m["color"].is_string()) color = m["color"].get<std::string>();
        room_.Joined(index_, m.value("code", ""));
    } else if (type == "end") {
        // One client speaks for the room, so a match is counted once and one new room is asked
        // for.
        if (index_ == 0) {
            ++w_.stats.matches;
            room_.Begin();
        }
    } else if (type == "error") {
        ++w_.stats.errors;
    }
}

// Keeps up to connectingAtOnce attempts under way. Clients are numbered through the rooms: number
// 7 is client 3 of room 1.
void Worker::ConnectMore() {
    const size_t total = rooms.size() * 4;
    while (pendingConnects < static_cast<size_t>(config.connectingAtOnce) && nextConnect < total) {
        ++pendingConnects;
        rooms[nextConnect / 4]->conns[nextConnect % 4]->Connect();
        ++nextConnect;
    }
}

// Failures count too, so play starts once every attempt has ended, even if some clients are
// absent.
void Worker::Settled() {
    --pendingConnects;
    ++settled;
    if (settled == rooms.size() * 4) return StartPlay();
    ConnectMore();
}

void Worker::StartPlay() {
    stats.connectSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    playing = true;
    playStart = Clock::now();
    for (auto& r : rooms) r->Begin();
    stopTimer.expires_after(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(config.seconds)));
    stopTimer.async_wait([this](beast::error_code) {
        // The time that really passed is kept, since the rates are worked out from it.
        stats.seconds = std::chrono::duration<double>(Clock::now() - playStart).count();
        playing = false;
        ioc.stop();
    });
}

}  // namespace

LoadStats RunWorker(const WorkerConfig& config) {
    Worker w;
    w.config = config;
    w.endpoint = tcp::endpoint(asio::ip::make_address(config.host), config.port);
    for (int32_t i = 0; i < config.rooms; ++i) {
        auto room = std::make_unique<Room>(w);
        // Spreads the rooms evenly over the 2 s between intents: 10 rooms start 200 ms apart.
        room->offset = std::chrono::milliseconds(2000) * i / config.rooms;
        for (int k = 0; k < 4; ++k) room->conns.push_back(std::make_shared<Conn>(w, *room, k));
        w.rooms.push_back(std::move(room));
    }
    // Shorter runs have no warm-up, so they still record latencies from the start.
    if (config.seconds > 6) w.warmUp = std::chrono::seconds(3);
    w.t0 = Clock::now();
    w.ConnectMore();
    // Bounded: connecting may take at most a minute more than the play.
    asio::steady_timer guard(w.ioc);
    // For 10 s of play this fires after 70 s. If play never started by then, stats.seconds stays
    // 0.
    guard.expires_after(std::chrono::seconds(60) +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(config.seconds)));
    guard.async_wait([&](beast::error_code ec) {
        if (!ec) w.ioc.stop();
    });
    w.ioc.run();
    return w.stats;
}

}  // namespace load
