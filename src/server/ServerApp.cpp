/*
 * Joins the web server to the lobby and keeps the process running. Run blocks in the web server's
 * loop, and its callbacks drive everything else: a text frame is decoded in OnText and handed to
 * the lobby, which answers through Send and Close. The cluster part exists only when a Redis URL
 * was given, so code that uses it tests cluster_ first. A signal sets stopping_, after which the
 * loop goes on until the clients have left or a deadline passes.
 */
#include "server/ServerApp.hpp"

#include <chrono>
#include <csignal>
#include <ostream>
#include <sstream>

#include <sys/resource.h>

#include "online/ProtocolCodec.hpp"

namespace server {

using online::ErrorCode;

// The web server and the lobby both get *this while it is still being built, so neither may call
// back before the constructor ends. Work starts only in Run, with Open and Listen.
ServerApp::ServerApp(const ServerOptions& options, std::ostream& log) : options_(options), log_(log) {
    net::WebOptions web;
    web.host = options.host;
    web.port = options.port;
    web.webDir = options.webDir;
    web.origins = options.origins;
    web.maxPerAddress = options.connectionsPerAddress;
    web.tlsCert = options.tlsCert;
    web.tlsKey = options.tlsKey;
    web_ = std::make_unique<net::WebServer>(web, *this);
    Lobby::Options lobby;
    lobby.dataDir = options.DataFolder();
    lobby.roomsPerMinute = options.roomsPerMinute;
    lobby.intentsPerSecond = options.intentsPerSecond;
    lobby_ = std::make_unique<Lobby>(lobby, clock_, *this);
    if (!options.redis.empty()) {
        ClusterRooms::Options c;
        // Dereferenced without a test because ServerOptions::Parse has already refused a URL that
        // does not parse. Options filled in by hand must keep to the same rule.
        c.url = *cluster::RedisUrl::Parse(options.redis);
        c.nodeId = options.nodeId;
        c.publicUrl = options.publicUrl;
        // Lease changes, the store going and coming: one line each, flushed, for the operator and the tests.
        cluster_ = std::make_unique<ClusterRooms>(c, clock_, [this](std::string_view line) {
            log_ << "ludo-server: " << line << std::endl;
        });
        // The lobby gets a plain pointer; cluster_ stays the owner and has to outlive the lobby's
        // use of it.
        lobby_->UseCluster(cluster_.get());
    }
}

// Members go in reverse order of declaration: the lobby first, then the cluster it points to, then
// the web server that Send and Close write to. Reordering the fields would change that.
ServerApp::~ServerApp() = default;

// Lifts the soft limit to the hard one, which needs no privilege. When setrlimit fails, lim keeps
// the old values, so the log states the limit really in force.
void ServerApp::RaiseOpenFiles() {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return;
    if (lim.rlim_cur < lim.rlim_max) {
        rlimit raised = lim;
        raised.rlim_cur = lim.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) lim = raised;
    }
    // 32 descriptors are set aside from the estimate: a limit of 1024 is reported as about 992
    // connections. The test for more than 32 keeps the unsigned subtraction from wrapping.
    log_ << "ludo-server: up to " << lim.rlim_cur << " open files, so about "
         << (lim.rlim_cur > 32 ? lim.rlim_cur - 32 : 0) << " connections"
         << (lim.rlim_cur < 65536 ? " (the system allows no more)" : "") << '\n';
}

int ServerApp::Run() {
    RaiseOpenFiles();
    std::string error;
    // The lobby opens before the port does, so restored rooms are in place when the first client
    // connects.
    if (!lobby_->Open(error)) {
        log_ << "ludo-server: " << error << '\n';
        return 1;
    }
    if (!web_->Listen(error)) {
        log_ << "ludo-server: " << error << '\n';
        return 1;
    }
    startedMs_ = clock_.NowMs();
    log_ << "ludo-server: listening on " << (options_.tlsCert.empty() ? "http://" : "https://") << options_.host << ':'
         << web_->Port() << " (WebSocket /play), " << lobby_->RoomsRestored() << " unfinished rooms restored, data in "
         << options_.DataFolder().string() << std::endl;
    if (cluster_)
        log_ << "ludo-server: node " << options_.nodeId << " of the cluster on Redis " << cluster_->Describe()
             << ", reached at " << options_.publicUrl << std::endl;
    // Blocks until Stop is called. The first callback is the regular turn of the loop, the second
    // handles a signal.
    web_->Run(
        20,
        [this] {
            const int64_t now = clock_.NowMs();
            lobby_->Tick();
            // Flushing after Tick sends on what the tick itself produced without waiting for
            // another turn.
            lobby_->Flush();
            // Stops at whichever comes first, no connections left or the deadline, so a client
            // that never finishes closing cannot hold the process up.
            if (stopping_ && (web_->Connections() == 0 || now >= stopAtMs_)) web_->Stop();
        },
        [this](int signal) {
            // A second signal is ignored; otherwise it would push the deadline back and send the
            // farewell again.
            if (stopping_) return;
            stopping_ = true;
            // The clients get two seconds: a signal at 5000 ms ends the loop at 7000 ms at the
            // latest turn after it.
            stopAtMs_ = clock_.NowMs() + 2000;
            log_ << "ludo-server: " << (signal == SIGTERM ? "SIGTERM" : "SIGINT") << ": stopping" << std::endl;
            // The order matters: no newcomers first, then the lobby's farewell while the
            // connections are still open, and only then the closing.
            web_->StopAccepting();
            lobby_->Shutdown("the server is stopping; rejoin with your token when it is back");
            web_->CloseAll("server stopping");
        });
    // Runs once the loop has ended and no more messages come in, and before the line that tells
    // the operator every room is written.
    lobby_->Sync();
    log_ << "ludo-server: stopped, every room written" << std::endl;
    return 0;
}

void ServerApp::OnOpen(net::ConnId id, const std::string& address) {
    // Stored before the lobby hears of the client, because Close reads the address for its log
    // line.
    addresses_[id] = address;
    lobby_->Connected(id, address);
}

void ServerApp::OnText(net::ConnId id, std::string_view text) {
    const auto start = std::chrono::steady_clock::now();
    online::ProtocolCodec::Decoded d = online::ProtocolCodec::Decode(text);
    // Text that does not decode is answered with the decoder's own error and left out of the
    // latency figures, as are messages turned away while stopping.
    if (!d.message) {
        lobby_->Refused(id, d.error, d.detail);
        return;
    }
    if (stopping_) return lobby_->Refused(id, ErrorCode::Closing, "The server is stopping.");
    lobby_->Received(id, *d.message);
    // Every room's entries of this turn of the loop go to the store in one round trip, after the messages that
    // are already waiting: the more that wait, the more one write carries.
    if (lobby_->NeedsFlush() && !flushPosted_) {
        // At most one flush is waiting at a time: if ten messages need one before it runs, the
        // first posts it and the other nine find the flag set.
        flushPosted_ = true;
        web_->Post([this] {
            flushPosted_ = false;
            lobby_->Flush();
        });
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Finds the first bound that is not below the time: 0.0003 s passes 0.0001 and 0.00025 and
    // lands in bucket 2 (0.0005). Anything over 0.1 s ends in the extra last slot.
    size_t b = 0;
    while (b < LatencyBuckets.size() && s > LatencyBuckets[b]) ++b;
    ++latency_[b];
    latencySum_ += s;
    ++latencyCount_;
}

// Any kind other than "binary-frame" is reported to the client as too large, so a new kind needs
// its own branch here.
void ServerApp::OnRefusedFrame(net::ConnId id, std::string_view kind) {
    if (kind == "binary-frame")
        lobby_->Refused(id, ErrorCode::BinaryFrame, "Only text frames are spoken here: the connection closes.");
    else
        lobby_->Refused(id, ErrorCode::TooLarge, "A message is at most 4096 bytes: the connection closes.");
    log_ << "ludo-server: connection " << id << " from " << addresses_[id] << " closed: " << kind << std::endl;
}

void ServerApp::OnClose(net::ConnId id) {
    // The address is erased only after the lobby has been told, so a Close made meanwhile can
    // still log it.
    lobby_->Disconnected(id);
    addresses_.erase(id);
}

void ServerApp::Close(ClientId client) {
    log_ << "ludo-server: connection " << client << " from " << addresses_[client] << " closed: more than "
         << options_.intentsPerSecond << " messages a second" << std::endl;
    // 1008 is the WebSocket status for a policy violation. The log line names the message rate as
    // the cause, so a Close for another reason would need its own wording.
    web_->Close(client, 1008, "rate limit");
}

// The JSON is put together by hand with no escaping, so a string added here must not contain
// quotes or backslashes. Uptime is cut to whole seconds: 59999 ms reads as 59.
std::string ServerApp::Health() {
    std::ostringstream o;
    o << "{\"status\":\"" << (stopping_ ? "stopping" : "ok") << "\",\"rooms\":" << lobby_->RoomCount()
      << ",\"connections\":" << web_->Connections() << ",\"uptimeSeconds\":" << (clock_.NowMs() - startedMs_) / 1000;
    if (cluster_) {
        o << ",\"node\":\"" << cluster_->NodeId() << "\",\"paused\":" << (lobby_->Paused() ? "true" : "false")
          << ",\"nodes\":[";
        // When the node list cannot be had, the array stays empty and the reply is still valid
        // JSON.
        if (auto nodes = cluster_->Nodes()) {
            for (size_t i = 0; i < nodes->size(); ++i) {
                const auto& n = (*nodes)[i];
                o << (i ? "," : "") << "{\"id\":\"" << n.id << "\",\"rooms\":" << n.rooms
                  << ",\"connections\":" << n.connections << "}";
            }
        }
        o << "]";
    }
    o << "}\n";
    return o.str();
}

std::string ServerApp::Metrics() {
    std::ostringstream o;
    o << "# HELP ludo_connections Open WebSocket connections.\n# TYPE ludo_connections gauge\n"
      << "ludo_connections " << web_->Connections() << '\n';
    // Read once, so that the waiting and playing lines are worked out from the same figure.
    const size_t playing = lobby_->PlayingRooms();
    o << "# HELP ludo_rooms Rooms by state.\n# TYPE ludo_rooms gauge\n"
      << "ludo_rooms{state=\"waiting\"} " << lobby_->RoomCount() - playing << '\n'
      << "ludo_rooms{state=\"playing\"} " << playing << '\n';
    o << "# HELP ludo_rooms_made_total Rooms made since start.\n# TYPE ludo_rooms_made_total counter\n"
      << "ludo_rooms_made_total " << lobby_->RoomsMade() << '\n';
    o << "# HELP ludo_intents_total Messages handled (rate() gives intents a second).\n"
      << "# TYPE ludo_intents_total counter\nludo_intents_total " << lobby_->Intents() << '\n';
    o << "# HELP ludo_outcome_seconds From a message read to its outcome queued for every client.\n"
      << "# TYPE ludo_outcome_seconds histogram\n";
    // Prometheus buckets are cumulative, while latency_ counts each bucket apart: counts of 3, 2,
    // 0 are written as 3, 5, 5. The loop leaves out the overflow slot, which is covered by the
    // +Inf line, since latencyCount_ holds every timed message.
    uint64_t cumulative = 0;
    for (size_t b = 0; b < LatencyBuckets.size(); ++b) {
        cumulative += latency_[b];
        o << "ludo_outcome_seconds_bucket{le=\"" << LatencyBuckets[b] << "\"} " << cumulative << '\n';
    }
    o << "ludo_outcome_seconds_bucket{le=\"+Inf\"} " << latencyCount_ << '\n'
      << "ludo_outcome_seconds_sum " << latencySum_ << '\n'
      << "ludo_outcome_seconds_count " << latencyCount_ << '\n';
    o << "# HELP ludo_errors_total Errors sent to clients, by kind.\n# TYPE ludo_errors_total counter\n";
    for (const auto& [kind, n] : lobby_->Errors()) o << "ludo_errors_total{kind=\"" << kind << "\"} " << n << '\n';
    if (cluster_) {
        o << "# HELP ludo_cluster_paused 1 while the rooms' store is away.\n# TYPE ludo_cluster_paused gauge\n"
          << "ludo_cluster_paused " << (lobby_->Paused() ? 1 : 0) << '\n';
        o << "# HELP ludo_redis_commands_total Commands sent to the rooms' store.\n"
          << "# TYPE ludo_redis_commands_total counter\nludo_redis_commands_total " << cluster_->CommandsSent() << '\n';
        o << "# HELP ludo_redis_round_trips_total Round trips to the rooms' store.\n"
          << "# TYPE ludo_redis_round_trips_total counter\nludo_redis_round_trips_total " << cluster_->RoundTrips()
          << '\n';
        // Without a node list the whole metric is left out, rather than showing nodes with no
        // rooms.
        if (auto nodes = cluster_->Nodes()) {
            o << "# HELP ludo_cluster_node_rooms Rooms of each live node.\n# TYPE ludo_cluster_node_rooms gauge\n";
            for (const auto& n : *nodes) o << "ludo_cluster_node_rooms{node=\"" << n.id << "\"} " << n.rooms << '\n';
        }
    }
    return o.str();
}

}  // namespace server
